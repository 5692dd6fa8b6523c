#pragma once

// Gives the memory the allocator holds free back to the system. The C library keeps blocks freed
// in the middle of its heap resident, so the pictures a program decoded, stretched and dropped
// while it started stay part of it; this returns their pages. Where the C library has no such
// call, nothing is done.
void releaseFreeMemory();
