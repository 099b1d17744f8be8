#pragma once

// Keys of the string scrambler. Text scrambled under one set of values reads back only under the
// same values: never change them once data has been stored.
//
// - kScrambleKeyPrefix: 16 ASCII characters placed in front of every passphrase.
// - kScrambleAppPassphrase: the application passphrase (21 characters) callers pass for passwords
//   kept in the local database.
//
// The scrambler hides text from a casual look at a file or table; it is not encryption.

inline constexpr char kScrambleKeyPrefix[] = "Nv7#qLw2Tz9!pKe4";
inline constexpr char kScrambleAppPassphrase[] = "NorvaTools*Zuv&2024#x";

static_assert(sizeof(kScrambleKeyPrefix) - 1 == 16);
static_assert(sizeof(kScrambleAppPassphrase) - 1 == 21);
