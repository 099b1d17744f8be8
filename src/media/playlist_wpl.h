#pragma once

#include "media/playlist_common.h"

// WPL: the "src" of each "<media" element of the first "<seq>" is an item.
class TKPLUwpl : public TKPLUCommon {
public:
    static constexpr const char *kLineBegin = "            <media src=\"";
    static constexpr const char *kLineEnd = "\"/>";

    TKPLUwpl();

    // "Norva Tools " + the program's version, or the generator of the file read.
    const QString &generator() const { return m_generator; }
    void setGenerator(const QString &generator) { m_generator = generator; }
    // The playlist's title as last written: the title of its file name.
    const QString &title() const { return m_title; }

protected:
    void parse(QStringView text, const QString &folder) override;
    void render(const QStringList &items, playlist_text::TTextOut &out) override;
    void render(const QStringList &items, playlist_text::TUtf8Out &out) override;

private:
    template <class Out> void renderTo(const QStringList &items, Out &out);

    QString m_generator;
    QString m_title;
};

// "Norva Tools " + the program's version.
QString norvaGenerator();
