#!/usr/bin/env python3
"""Runs scripts/check-layers on small trees, one per case, and checks what it reports."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check-layers"

# (file under src/, its lines, expected report: None when it passes)
CASES = [
    ("core/a.cpp", ['#include "platform/b.h"'], None),
    ("platform/a.h", ['#include "core/b.h"'], "src/platform/a.h:1: platform may not include core (core/b.h)"),
    ("platform/linux/a.cpp", ['#include "platform/b.h"'], None),
    ("widgets/a.cpp", ['#include "core/b.h"'], None),
    ("widgets/a.cpp", ['#include "process/b.h"'], "src/widgets/a.cpp:1: widgets may not include process (process/b.h)"),
    ("process/a.cpp", ['#include "widgets/b.h"'], "src/process/a.cpp:1: process may not include widgets (widgets/b.h)"),
    ("process/a.cpp", ['#include "appearance/b.h"'], "src/process/a.cpp:1: process may not include appearance (appearance/b.h)"),
    ("process/ui/a.cpp", ['#include "widgets/b.h"'], None),
    ("process/ui/a.cpp", ['#include "process/b.h"'], None),
    ("process/ui/a.cpp", ['#include "appearance/ui/b.h"'], "src/process/ui/a.cpp:1: process/ui may not include appearance/ui (appearance/ui/b.h)"),
    ("process/ui/a.cpp", ['#include "shell/b.h"'], "src/process/ui/a.cpp:1: process/ui may not include shell (shell/b.h)"),
    ("shell/a.cpp", ['#include "process/ui/process_area.h"'], None),
    ("shell/a.cpp", ['#include "app/b.h"'], "src/shell/a.cpp:1: shell may not include app (app/b.h)"),
    ("cli/a.cpp", ['#include "process/b.h"'], None),
    ("cli/a.cpp", ['#include "widgets/b.h"'], "src/cli/a.cpp:1: cli may not include widgets (widgets/b.h)"),
    ("app/a.cpp", ['#include "shell/b.h"'], None),
    ("process/a.cpp", ['#include "a.h"'], "src/process/a.cpp:1: unqualified include (a.h)"),
    ("process/a.cpp", ['#include "nowhere/a.h"'], "src/process/a.cpp:1: unqualified include (nowhere/a.h)"),
    ("core/a.cpp", ['#include <QString>', '// #include "widgets/b.h"'], None),
    ("process/ui/a.cpp",
     ['#include "process/ui/a.h"', "", '#include "shell/main_window.h"', '#include "core/log.h"'],
     "src/process/ui/a.cpp:3: process/ui may not include shell (shell/main_window.h)"),
]

FOLDERS = ["platform", "core", "widgets", "shell", "app", "cli", "process/ui", "appearance/ui"]


class CheckLayersTest(unittest.TestCase):
    def run_on(self, file, lines):
        with tempfile.TemporaryDirectory() as root:
            for folder in FOLDERS:
                (Path(root) / "src" / folder).mkdir(parents=True)
            path = Path(root) / "src" / file
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("\n".join(lines) + "\n")
            return subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)

    def test_cases(self):
        for file, lines, expected in CASES:
            with self.subTest(file=file, lines=lines):
                result = self.run_on(file, lines)
                self.assertEqual(result.stderr, "")
                self.assertEqual(result.stdout, expected + "\n" if expected else "")
                self.assertEqual(result.returncode, 1 if expected else 0)

    def test_reports_every_breach_in_every_file(self):
        with tempfile.TemporaryDirectory() as root:
            for file, text in [("core/a.h", '#include "widgets/b.h"'),
                               ("widgets/b.h", '#include "shell/c.h"\n#include "app/d.h"')]:
                (Path(root) / "src" / file).parent.mkdir(parents=True, exist_ok=True)
                (Path(root) / "src" / file).write_text(text + "\n")
            result = subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)
        self.assertEqual(result.stdout.splitlines(), [
            "src/core/a.h:1: core may not include widgets (widgets/b.h)",
            "src/widgets/b.h:1: widgets may not include shell (shell/c.h)",
            "src/widgets/b.h:2: widgets may not include app (app/d.h)",
        ])
        self.assertEqual(result.returncode, 1)

    def test_a_root_without_src_is_an_error_not_a_pass(self):
        with tempfile.TemporaryDirectory() as root:
            result = subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("no src/ folder", result.stderr)


if __name__ == "__main__":
    unittest.main()
