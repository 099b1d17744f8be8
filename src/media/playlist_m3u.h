#pragma once

#include "media/playlist_common.h"

// M3U: every line that is not blank and not a "#" comment is an item, a file: URI or a path.
class TKPLUm3u : public TKPLUCommon {
public:
    static constexpr const char *kFirstLine = "#EXTM3U";
    static constexpr const char *kLineInf = "#EXTINF:";

protected:
    void parse(QStringView text, const QString &folder) override;
    bool parsesByLine() const override { return true; }
    void render(const QStringList &items, playlist_text::TTextOut &out) override;
    void render(const QStringList &items, playlist_text::TUtf8Out &out) override;

private:
    template <class Out> void renderTo(const QStringList &items, Out &out);
};
