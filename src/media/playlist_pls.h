#pragma once

#include "media/playlist_common.h"

// PLS: the values of the keys "File1", "File2"... are the items, in file order.
class TKPLUpls : public TKPLUCommon {
public:
    static constexpr const char *kFirstLine = "[playlist]";
    static constexpr const char *kLineFile = "File";
    static constexpr const char *kLineTitle = "Title";
    static constexpr const char *kLineLen = "Length";

protected:
    void parse(QStringView text, const QString &folder) override;
    bool parsesByLine() const override { return true; }
    void render(const QStringList &items, playlist_text::TTextOut &out) override;
    void render(const QStringList &items, playlist_text::TUtf8Out &out) override;

private:
    template <class Out> void renderTo(const QStringList &items, Out &out);
};
