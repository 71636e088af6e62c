// The exact view: the same surface, camera and projection of every point as
// the classic layered picture, drawn with true visibility.
//
// - Visibility: a depth buffer over the picture keeps, at every pixel, the
//   inverse of the distance in front of the eye of the nearest face.
// - Clipping: faces are clipped at a near plane a thousandth of the eye's
//   distance in front of the eye (nothing behind the eye is drawn), and are
//   drawn up to the picture's edges however far their corners lie outside.
// - Edges: the mesh edges and the fold diagonals are drawn after all faces,
//   only where no face lies clearly in front of them. The tolerance is the
//   depth slope of the quads beside the edge over one pixel (so that an edge
//   of a visible face is never cut by the face itself, however steeply it
//   is seen), plus a ten-millionth of the depth for rounding.
// - Holes: a quad with a corner where a formula meets a message or a value
//   is not finite is left out; the rest is drawn. The points are counted in
//   the result, and the first one is named; no error box. When every quad is
//   left out, the pass ends instead at the first point's message, with an
//   error box, as the classic view ends it.
// - Shading (settings.shading): a triangle's colour is its classic one
//   (orange in front, light blue behind) times 0.35 + 0.65 |cos a|, with a
//   the angle between its quad's normal (the cross product of the quad's
//   diagonals) and the line from the quad's middle to the eye: a quad seen
//   flat-on keeps the classic colours, one seen edge-on is darkest, and the
//   two triangles of a quad share one brightness.
// - Smooth edges (settings.smooth): 2 x 2 samples per pixel, averaged.
// - Scenes: every shown surface of the inputs is drawn into the one depth
//   buffer, each from its own grid (formulas, limits, mesh density) in its
//   own front and back colours, its edges with its own quads' tolerance.
//   Holes are counted over all the surfaces, the first one named, and the
//   pass ends at the first point's message only when no surface has a quad.
//   Colour by a function spans one range over every surface.
// - See-through (look.opacity below 1): a surface's faces and edges are
//   kept per sample as fragments (raster/FragmentLists.h) and laid over the
//   opaque picture farthest first once every face and edge is drawn, per
//   sample; its edges are opaque lines at their place among the faces. At
//   opacity 0 nothing of it is drawn.
//
// The faces are drawn in batches of rows of each surface's mesh, then the
// edges; the host gets LayerDone after every batch. A picture whose depth buffer needs more
// memory than PictureMemory.h allows is drawn in bands of rows from the top,
// each from every face and edge that reaches it, and the host gets LayerDone
// after every band instead; the picture is the same byte for byte. Every per-pass value is local,
// so a pass started from inside LayerDone runs to its end and the interrupted pass goes on with its
// own mesh and depths.
//
// On several threads (settings.threads; 0 for one a core), the grid's rows
// are evaluated on all of them, and the picture (or each band) is cut into
// parts of rows of about equal work that the threads draw at once, each from
// every face and edge that reaches it; the host is asked and told of batches
// on the calling thread only, while the others wait. The picture, the
// batches, the counts and the first hole are those of one thread. With a
// recorder it runs on one.
//
// With a recorder on the drawing state (SVG), the faces are handed to it at
// the end, split and ordered so that painting them in that order shows the
// same visibility.
#pragma once

#include "raster/Color.h"
#include "view/PassHost.h"
#include "view/PassInputs.h"

class TDraw3D;

// Runs one pass of the exact view, in bands of bandRows rows of the picture
// (0: as many as PictureMemoryFor allows).
PassResult RunExactPass(TDraw3D& draw, const PassInputs& inputs, PassHost& host,
                        PassStats* stats = nullptr, int bandRows = 0);

// The colour of a face of base colour seen at the given cosine between its
// normal and the line to the eye, with shading on.
Color ShadedColor(Color base, double cosine);

// The near plane's distance in front of the eye, for an eye at distance D
// from the origin.
double NearPlaneDistance(double D);
