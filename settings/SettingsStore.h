// The settings store: the one user setting, the clock's title text, kept per user in the
// registry as the string value "Text" of HKEY_CURRENT_USER\Software\PeloscreensaverZindleClock.
//
// Nothing is kept in memory: every operation opens the key with full access (creating it when
// absent), does its one piece of work and closes it again. Registry errors are raised as
// ERegistryException and not caught here.
#pragma once

#include <cstddef>
#include <string>

inline constexpr char kSettingsKeyPath[] = "Software\\PeloscreensaverZindleClock";
inline constexpr char kTitleValueName[] = "Text";
inline constexpr char kDefaultTitleText[] = "Your 3D text on the clock";

// The longest title, in characters: far more than a clock face shows, yet few enough that a
// long text can't stall the drawing of the title or the closing of the saver. Every way a title
// comes in (the stored value, -text, the dialog's field) holds it to this.
inline constexpr size_t kMaxTitleLength = 1000;

// Cuts text after its first kMaxTitleLength characters, never inside a character; true when it
// cut something.
bool LimitTitleLength(std::string& text);

// The stored title text up to its first zero byte, as stored (never trimmed, environment
// references in REG_EXPAND_SZ not expanded); the default text when the value is absent or the
// key can't be opened; the empty text for a value of size 0. A stored value longer than
// kMaxTitleLength characters comes back cut to that, with a note on it; the stored value stays.
// Raises "Invalid data type for 'Text'" for a value that is not a string.
std::string ReadTitleText();

// Stores the text as REG_SZ without the bytes 0 to 32 at either end (bytes above 127, such as
// the parts of a UTF-8 non-breaking space, stay). Raises "Failed to set data for 'Text'" when
// the value can't be written, also when the key can't be opened.
void WriteTitleText(const std::string& text);

// Opens the settings key, creating it when absent, and closes it. Reports nothing.
void EnsureSettingsKey();
