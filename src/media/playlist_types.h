#pragma once

// Shared types of the playlist files and the players that use them.

#include <QString>

#include <cstdint>

enum TKPLUFileTypes { ftm3u, ftwpl, ftpls, ftrmp, ftDesconhecido };

enum TPlayListState {
    plsFileExist,
    plsFileNoExist,
    plsEmptyWithFile,
    plsEmptyNoFile,
    plsModified,
    plsUnModified,
    plsFullWithFile,
    plsFullNoFile
};

// Set of TPlayListState: eight flags in one byte.
class TPlayListStateSet {
public:
    bool contains(TPlayListState state) const { return m_bits & bit(state); }
    // Values above the last state are ignored.
    void include(TPlayListState state) { m_bits |= bit(state); }
    void exclude(TPlayListState state) { m_bits &= std::uint8_t(~bit(state)); }
    std::uint8_t bits() const { return m_bits; }
    bool operator==(const TPlayListStateSet &) const = default;

private:
    static std::uint8_t bit(TPlayListState state) {
        const int value = int(state);
        return value >= 0 && value <= int(plsFullNoFile) ? std::uint8_t(1u << value) : 0;
    }
    std::uint8_t m_bits = 0;
};

enum TPlayListFor { plfAudio, plfVideo, plfNone };

// What a save did. The windows show message(): "Tipo inválido! Não salvou o arquivo..." or
// "Erro: " + the reason.
enum class TPlayListSaveOutcome { Written, InvalidType, WriteError };

struct TPlayListSaveResult {
    TPlayListSaveOutcome outcome = TPlayListSaveOutcome::Written;
    QString error; // the reason of a WriteError

    bool written() const { return outcome == TPlayListSaveOutcome::Written; }
    QString message() const;
};

// File type of a playlist path by its extension (ASCII case ignored); ftDesconhecido otherwise.
TKPLUFileTypes playListTypeOf(const QString &path);
// ".m3u", ".wpl", ".pls", ".rmp"; empty for ftDesconhecido.
QString playListExtension(TKPLUFileTypes type);
// "M3U file", ..., or "Desconhecido".
QString playListTypeText(TKPLUFileTypes type);
