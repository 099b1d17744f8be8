#pragma once

#include "core/scrambler_keys.h"

#include <QString>

// The string scrambler. mode "C" scrambles text into upper-case hex pairs (a random first pair,
// then one pair per character); "D" restores such text. The key is kScrambleKeyPrefix followed
// by passphrase. Any other mode or an empty text gives the empty text.
//
// Only character codes 1 to 255 survive the round trip: text (or a passphrase) with any other
// code is refused with the empty text and a log line, so nothing is stored that would restore
// differently. Text to restore that is not whole hex pairs is refused the same way.
QString scramble(const QString &mode, const QString &text, const QString &passphrase);

// The application passphrase, for callers that store passwords.
QString appPassphrase();
