#include "shared/gl/kyglTracker.h"

#include <GL/gl.h>

void kyglDrawOverlay(const kyglOverlay& o, int width, int height)
{
    if (o.Empty() || width <= 0 || height <= 0)
        return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    // One pixel beyond each side, so that lines on the edge rows and columns show.
    glViewport(-1, -1, width + 2, height + 2);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glLineWidth(1.0f);
    auto vertex = [height](double x, double y) { glVertex2d(x, height - y); };
    if (o.band) {
        if (o.plain) {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(1, 0xAAAA);
            glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
        } else if (o.x1 < o.x2) {
            glColor4f(1.0f, 0.2f, 0.0f, 1.0f);
        } else {
            glColor4f(0.0f, 0.2f, 1.0f, 1.0f);
        }
        glBegin(o.bandIsLine ? GL_LINES : GL_LINE_LOOP);
        vertex(o.x1, o.y1);
        if (!o.bandIsLine) {
            vertex(o.x2, o.y1);
            vertex(o.x2, o.y2);
            vertex(o.x1, o.y2);
        } else {
            vertex(o.x2, o.y2);
        }
        glEnd();
        glDisable(GL_LINE_STIPPLE);
    }
    if (!o.lines.empty()) {
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        glBegin(GL_LINES);
        for (const auto& l : o.lines) {
            vertex(l[0], l[1]);
            vertex(l[2], l[3]);
        }
        glEnd();
    }
    if (o.marker) {
        const double s = o.markerSize, x = o.markerX, y = o.markerY;
        glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
        glBegin(GL_LINE_LOOP);
        // Apex up: the window's y grows downwards.
        vertex(x, y - 1.5 * s);
        vertex(x - s, y + s);
        vertex(x + s, y + s);
        glEnd();
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
