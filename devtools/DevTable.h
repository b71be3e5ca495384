#pragma once
// The developer table: the card table on its own in a window (--dev --table LEVEL), until
// the game window exists to hold it.
namespace devtools {

// Builds the developer table's scene dealing that level; false in a build without the
// developer tools.
bool OpenDevTable(int level);

}  // namespace devtools
