#!/usr/bin/env python3
"""Installs the build with `cmake --install --prefix /usr` into a temporary DESTDIR and checks
that the desktop entry, icons, metainfo and manual pages are where a desktop looks for them and
that the validators accept them.

usage: install_test.py CMAKE BUILD_DIR APP_ID VERSION
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

CMAKE, BUILD_DIR, APP_ID, VERSION = sys.argv[1:5]
PROGRAMS = ["norva-tools", "norva-settings", "norva-favorites", "norva-playlist", "norva-rename",
            "norva-db"]
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=60, **kwargs)


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="norva-install-")
        env = dict(os.environ, DESTDIR=cls.tmp)
        result = run([CMAKE, "--install", BUILD_DIR, "--prefix", "/usr"], env=env)
        if result.returncode != 0:
            shutil.rmtree(cls.tmp)
            raise AssertionError("cmake --install failed:\n" + result.stdout + result.stderr)
        cls.usr = Path(cls.tmp) / "usr"
        cls.share = cls.usr / "share"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def desktop_file(self):
        return self.share / "applications" / (APP_ID + ".desktop")

    def metainfo_file(self):
        return self.share / "metainfo" / (APP_ID + ".metainfo.xml")

    def test_files_are_where_they_belong(self):
        for program in PROGRAMS:
            binary = self.usr / "bin" / program
            self.assertTrue(binary.is_file() and os.access(binary, os.X_OK), binary)
        self.assertTrue(self.desktop_file().is_file())
        self.assertTrue(self.metainfo_file().is_file())
        svg = self.share / "icons/hicolor/scalable/apps" / (APP_ID + ".svg")
        self.assertTrue(ET.parse(svg).getroot().tag.endswith("svg"), svg)
        for size in ICON_SIZES:
            png = self.share / f"icons/hicolor/{size}x{size}/apps" / (APP_ID + ".png")
            with open(png, "rb") as f:
                head = f.read(24)
            self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n", png)
            self.assertEqual(struct.unpack(">II", head[16:24]), (size, size), png)
        # Nothing else is installed outside bin/ and share/.
        self.assertEqual(sorted(p.name for p in self.usr.iterdir()), ["bin", "share"])

    def test_desktop_entry_validates_and_names_the_installed_program(self):
        result = run(["desktop-file-validate", str(self.desktop_file())])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        entry = dict(line.split("=", 1) for line in self.desktop_file().read_text().splitlines()
                     if "=" in line and not line.startswith("#"))
        self.assertEqual(entry["Name"], "Norva Tools")
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertTrue((self.usr / "bin" / entry["Exec"].split()[0]).is_file(), entry["Exec"])

    def test_metainfo_validates_and_carries_this_version(self):
        result = run(["appstreamcli", "validate", "--no-net", str(self.metainfo_file())])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        root = ET.parse(self.metainfo_file()).getroot()
        self.assertEqual(root.findtext("id"), APP_ID)
        self.assertEqual(root.findtext("launchable"), APP_ID + ".desktop")
        self.assertEqual(root.find("releases/release").get("version"), VERSION)
        self.assertEqual(sorted(b.text for b in root.iterfind("provides/binary")),
                         sorted(p.name for p in (self.usr / "bin").iterdir()))

    def test_every_program_has_a_manual_page_that_renders(self):
        man1 = self.share / "man/man1"
        installed = sorted(p.name for p in (self.usr / "bin").iterdir())
        self.assertEqual(sorted(installed), sorted(PROGRAMS))
        self.assertEqual(sorted(p.name for p in man1.iterdir()),
                         sorted(p + ".1.gz" for p in installed))
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MANPAGER="cat", PAGER="cat")
        for program in installed:
            with self.subTest(program=program):
                out = Path(self.tmp) / (program + ".txt")
                with open(out, "w") as f:
                    result = subprocess.run(["man", "-l", str(man1 / (program + ".1.gz"))],
                                            stdout=f, stderr=subprocess.PIPE, text=True,
                                            env=env, timeout=60)
                self.assertEqual(result.returncode, 0, result.stderr)
                text = re.sub(".\b", "", out.read_text())
                self.assertRegex(text, r"NAME\s+" + re.escape(program) + r" +- ")
                self.assertIn(VERSION, text)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
