#pragma once

// Registers the pictures, sounds and cursor compiled into the program (generated at build time).
void malvoraInitResources();
