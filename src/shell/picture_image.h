#pragma once
// The decoded screen as Qt shows it: one QImage per repaint, shared by every view of the
// picture and by the clipboard.

#include <QImage>

class Picture;

// The picture pixel for pixel (RGB32); a null image for an empty picture.
QImage PictureImage(const Picture& picture);

// Each pixel a `factor` x `factor` square (nearest neighbour, no blending); a factor below 2
// gives the image unchanged.
QImage EnlargedImage(const QImage& image, int factor);
