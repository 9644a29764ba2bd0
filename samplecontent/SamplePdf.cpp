#include "samplecontent/SamplePdf.h"

#include <cstdio>

namespace tovel {

namespace {

constexpr int pageWidth = 595; // A4, in points
constexpr int pageHeight = 842;
constexpr int margin = 56;

// The WinAnsi byte of a code point, or 0 when it has none.
unsigned char winAnsi(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    switch (c) {
    case U'\u2013':
        return 0x96; // en dash
    case U'\u2014':
        return 0x97; // em dash
    case U'\u2018':
        return 0x91;
    case U'\u2019':
        return 0x92;
    case U'\u201C':
        return 0x93;
    case U'\u201D':
        return 0x94;
    case U'\u2022':
        return 0x95; // bullet
    case U'\u2026':
        return 0x85; // ellipsis
    case U'\u20AC':
        return 0x80; // euro
    default:
        return 0;
    }
}

std::string contentStream(const SamplePdf::Page& page) {
    std::string out = "BT\n/F2 20 Tf\n";
    out += std::to_string(margin) + ' ' + std::to_string(pageHeight - margin - 20) + " Td\n";
    out += SamplePdf::literal(page.heading) + " Tj\n/F1 12 Tf\n0 -34 Td\n16 TL\n";
    for (const std::string& line : page.lines)
        out += SamplePdf::literal(line) + " Tj T*\n";
    out += "ET\n";
    return out;
}

} // namespace

std::string SamplePdf::literal(std::string_view utf8) {
    std::string out = "(";
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t c = lead;
        std::size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
            c = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            c = lead & 0x1F;
        }
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        unsigned char byte = winAnsi(c);
        if (byte == 0 || byte < 0x20)
            byte = '?';
        if (byte == '(' || byte == ')' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte >= 0x80) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        } else {
            out += static_cast<char>(byte);
        }
    }
    out += ')';
    return out;
}

std::string SamplePdf::bytes() const {
    std::vector<std::string> objects;
    const int firstPage = 5;
    std::string kids;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        kids += (i ? " " : "") + std::to_string(firstPage + 2 * static_cast<int>(i)) + " 0 R";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " +
                      std::to_string(pages_.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                      "/Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold "
                      "/Encoding /WinAnsiEncoding >>");
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const int contents = firstPage + 2 * static_cast<int>(i) + 1;
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                          std::to_string(pageWidth) + ' ' + std::to_string(pageHeight) +
                          "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " +
                          std::to_string(contents) + " 0 R >>");
        const std::string stream = contentStream(pages_[i]);
        objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream +
                          "endstream");
    }

    // A comment of high bytes on the second line tells tools the file is binary.
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

} // namespace tovel
