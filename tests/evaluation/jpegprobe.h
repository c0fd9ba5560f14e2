// Reads back what a test needs from a JPEG file: the frame header and the
// quantisation tables, straight from the markers.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <array>

namespace verranttest {

struct JpegHeader {
    bool valid = false;
    QString problem;      // why valid is false
    int frameMarker = 0;  // 0xC0 baseline, 0xC2 progressive, ...
    int width = 0;
    int height = 0;
    int components = 0;
    int precision = 0;
    QMap<int, QList<int>> quantTables;  // table id -> 64 values as stored (zigzag order)
};

JpegHeader ParseJpeg(const QByteArray &bytes);

// The quantisation table that libjpeg builds for `quality` from the
// standard table of the JPEG standard's Annex K, in the zigzag order in
// which it is stored in the file.
QList<int> ExpectedQuantTable(bool chrominance, int quality);

}  // namespace verranttest
