#pragma once
// Windows virtual keys and typed characters as keysyms: the table the X11 and
// the Wayland key injection share (keysym values are the same in both).
#include <cstdint>

// The keysym of a Windows virtual key (US layout for the OEM keys); 0 when none.
unsigned long KeysymOfVirtualKey(uint8_t vk);
// The keysym that types a character of the narrow encoding; 0 for a byte of
// a multi-byte character or a control character without a key.
unsigned long KeysymOfChar(char ch);
