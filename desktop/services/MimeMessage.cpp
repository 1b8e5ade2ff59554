/*
 * Builds the message front to back in one string: headers, text part, attachment part if there is
 * one, closing boundary. Body and attachment go through base64 and then through line wrapping,
 * while the subject is left unwrapped because a line break would end its header. No state is kept
 * between calls.
 */
#include "MimeMessage.h"

namespace {

constexpr size_t kLineLength = 76;

std::string wrapped(const std::string& text) {
    std::string out;
    // 100 characters give a line of 76 and one of 24; empty text gives no line.
    for (size_t i = 0; i < text.size(); i += kLineLength) {
        out += text.substr(i, kLineLength);
        out += "\r\n";
    }
    return out;
}

std::string base64Of(const std::string& text) {
    return MimeMessage::base64(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

const char* contentTypeFor(const std::string& name) {
    auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    if (endsWith(".png") || endsWith(".PNG")) {
        return "image/png";
    }
    if (endsWith(".jpg") || endsWith(".jpeg") || endsWith(".JPG")) {
        return "image/jpeg";
    }
    return "application/octet-stream";
}

// A header word in RFC 2047 form, which holds any text on one line.
std::string encodedWord(const std::string& text) {
    return "=?UTF-8?B?" + base64Of(text) + "?=";
}

}  // namespace

std::string MimeMessage::base64(const unsigned char* data, size_t size) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for sizes of 0 and 1.
    for (; i + 2 < size; i += 3) {
        // Three bytes form 24 bits, cut into four 6-bit indexes: "Man" is 0x4D616E, which gives
        // 19, 22, 5 and 46, or "TWFu".
        const unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes remain; the bits they lack are zero and '=' fills the group to four, so "M"
    // gives "TQ==" and "Ma" gives "TWE=".
    if (i < size) {
        unsigned v = data[i] << 16;
        if (i + 1 < size) {
            v |= data[i + 1] << 8;
        }
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < size ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string MimeMessage::build(const std::string& subject, const std::string& body,
                               const std::string& attachmentName,
                               const std::vector<unsigned char>& attachment, bool hasAttachment,
                               const std::string& boundary) {
    std::string out;
    out += "MIME-Version: 1.0\r\n";
    out += "Subject: " + encodedWord(subject) + "\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";
    out += "\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += wrapped(base64Of(body));
    // The flag decides, not the size: an empty attachment still gets its part, without content
    // lines.
    if (hasAttachment) {
        const std::string type = contentTypeFor(attachmentName);
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + type + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename*=UTF-8''";
        // RFC 2231 percent-encoding keeps quotes and line breaks of the name out of the header.
        static const char kHex[] = "0123456789ABCDEF";
        // The unsigned type keeps c >> 4 within 0 to 15 for bytes from 0x80 up; a space (0x20)
        // becomes %20.
        for (unsigned char c : attachmentName) {
            const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                               (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
            if (plain) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
        out += "\r\n\r\n";
        out += wrapped(base64(attachment.data(), attachment.size()));
    }
    out += "--" + boundary + "--\r\n";
    return out;
}
