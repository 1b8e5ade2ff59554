// A plain-text e-mail with an optional attachment, as a MIME message (RFC 2045-2047) ready to be
// saved as an .eml file. Every part is base64, so no text can break the message's structure.
#pragma once

#include <string>
#include <vector>

class MimeMessage {
public:
    static std::string base64(const unsigned char* data, size_t size);

    // boundary must not occur in base64 text (it holds characters base64 never uses).
    static std::string build(const std::string& subject, const std::string& body,
                             const std::string& attachmentName,
                             const std::vector<unsigned char>& attachment, bool hasAttachment,
                             const std::string& boundary);
};
