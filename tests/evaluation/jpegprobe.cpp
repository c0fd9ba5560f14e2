/*
 * Checks a JPEG without decoding it. ParseJpeg walks the marker segments from the start of the
 * file to the first scan and collects the frame data and quantisation tables; ExpectedQuantTable
 * computes what those tables should hold at a given quality. Both give the values in zigzag order,
 * so the lists compare directly.
 */
#include "jpegprobe.h"

#include <algorithm>

namespace verranttest {

namespace {

// Annex K, tables K.1 and K.2, row by row.
constexpr std::array<int, 64> kLuminance = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kChrominance = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                              24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Row-major index of each coefficient in zigzag order: the anti-diagonals
// row + col = s, walked upwards for even s and downwards for odd s.
QList<int> ZigzagOrder()
{
    QList<int> order;
    for (int s = 0; s <= 14; ++s) {
        // Keeps row and column within 0 to 7: for s = 9 the rows run from 2 to 7. The finished
        // order starts 0, 1, 8, 16, 9, 2.
        const int first = std::max(0, s - 7), last = std::min(s, 7);
        if (s % 2 == 1)
            for (int row = first; row <= last; ++row)
                order << row * 8 + (s - row);
        else
            for (int row = last; row >= first; --row)
                order << row * 8 + (s - row);
    }
    return order;
}

// Big-endian, as JPEG stores it; quint8 keeps bytes from 0x80 up from turning negative. Position
// at + 1 must lie inside the array.
int Word(const QByteArray &bytes, qsizetype at) { return (quint8(bytes[at]) << 8) | quint8(bytes[at + 1]); }

}  // namespace

QList<int> ExpectedQuantTable(bool chrominance, int quality)
{
    const auto &base = chrominance ? kChrominance : kLuminance;
    // Quality 90 gives a scale of 20 per cent, so a base value of 16 becomes (16 * 20 + 50) / 100
    // = 3. At 100 the scale is 0 and the clamp lifts every entry to 1. Quality must not be 0,
    // which would divide by zero.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    QList<int> table;
    for (const int natural : ZigzagOrder())
        table << std::clamp((base[std::size_t(natural)] * scale + 50) / 100, 1, 255);
    return table;
}

JpegHeader ParseJpeg(const QByteArray &bytes)
{
    JpegHeader header;
    if (bytes.size() < 4 || quint8(bytes[0]) != 0xFF || quint8(bytes[1]) != 0xD8) {
        header.problem = QStringLiteral("no SOI marker");
        return header;
    }
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (quint8(bytes[at]) != 0xFF) {
            header.problem = QStringLiteral("marker expected at %1").arg(at);
            return header;
        }
        const int marker = quint8(bytes[at + 1]);
        const int length = Word(bytes, at + 2);
        const qsizetype body = at + 4;
        // length counts its own two bytes but not the marker, hence the - 2 here and in the step
        // to the next segment.
        if (body + length - 2 > bytes.size()) {
            header.problem = QStringLiteral("segment runs past the end");
            return header;
        }
        if (marker == 0xDB) {
            // One segment may carry several tables: an 8-bit one takes 65 bytes, so 130 bytes of
            // payload give two.
            for (qsizetype t = body; t < body + length - 2;) {
                const int precision = quint8(bytes[t]) >> 4, id = quint8(bytes[t]) & 0x0F;
                QList<int> values;
                for (int i = 0; i < 64; ++i)
                    values << (precision ? Word(bytes, t + 1 + 2 * i) : quint8(bytes[t + 1 + i]));
                header.quantTables.insert(id, values);
                t += 1 + 64 * (precision ? 2 : 1);
            }
        } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            header.frameMarker = marker;
            header.precision = quint8(bytes[body]);
            header.height = Word(bytes, body + 1);
            header.width = Word(bytes, body + 3);
            header.components = quint8(bytes[body + 5]);
        } else if (marker == 0xDA) {
            // Compressed data follows the scan header and is not cut into such segments, so the
            // walk ends here, the one place where valid can become true.
            header.valid = header.frameMarker != 0;
            if (!header.valid)
                header.problem = QStringLiteral("scan before any frame header");
            return header;
        }
        at = body + length - 2;
    }
    header.problem = QStringLiteral("no scan found");
    return header;
}

}  // namespace verranttest
