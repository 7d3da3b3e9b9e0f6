// Cohen-Sutherland clipping of one line segment to a rectangle.
#ifndef TAVO_RESOURCE_CLIPPING_LINE_H
#define TAVO_RESOURCE_CLIPPING_LINE_H

// Region code bits of a point against the rectangle; points on an edge are inside.
enum ClipRegion { CLIP_ABOVE = 1, CLIP_BELOW = 2, CLIP_RIGHT = 4, CLIP_LEFT = 8 };

// The region code of (x, y) against [xmin, xmax] x [ymin, ymax]: above
// (y > ymax) or else below (y < ymin), right (x > xmax) or else left (x < xmin).
int clip_outcode(double x, double y, double xmin, double ymin, double xmax, double ymax);

// Clips the segment (*x1, *y1) - (*x2, *y2) to the rectangle, moving its
// endpoints in place. 1: the clipped segment is visible; 0: it lies outside
// (moves already made stay); -1: its endpoints coincide after clipping.
int clipping_line(double* x1, double* y1, double* x2, double* y2, double xmin, double ymin, double xmax,
                  double ymax);

#endif
