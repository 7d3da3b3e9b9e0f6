// Engineering notation with an SI prefix letter.
#ifndef TAVO_RESOURCE_ENG_H
#define TAVO_RESOURCE_ENG_H

// x with the given significant digits and its prefix ("%c%.*f %c"), in a
// static buffer that the next call overwrites.
const char* eng(double x, int digits);

#endif
