/*
 * Holds the process-wide JavaVM pointer and builds the bridges' shared JNI services on it.
 * JNI_OnLoad stores the pointer when the library is loaded, and rememberJavaVM can store it again
 * from an environment; getEnv fails as long as there is none. Text crosses the boundary as UTF-16
 * in both directions, with decodeUtf8 and appendUtf8 doing the UTF-8 side.
 */
#include "JniSupport.h"

#include <vector>

#include "engine/base/Log.h"

JavaVM* JniSupport::s_javaVM = nullptr;

// The VM calls this while loading the library. The result tells it which JNI version the library
// needs, the same one getEnv asks for.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JniSupport::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

void JniSupport::rememberJavaVM(JNIEnv* env) {
    JavaVM* vm = nullptr;
    // If the lookup fails, the VM stored earlier is kept.
    if (env && env->GetJavaVM(&vm) == JNI_OK) {
        s_javaVM = vm;
    }
}

JNIEnv* JniSupport::getEnv() {
    if (!s_javaVM) {
        engine::log(kLogTag, engine::LogPriority::Error, "JniSupport: no Java VM");
        return nullptr;
    }
    void* env = nullptr;
    const jint status = s_javaVM->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    // Only a detached thread is attached. Any other status, and a failed attach, ends in the log
    // line below, which shows the status from GetEnv.
    if (status == JNI_EDETACHED) {
        JNIEnv* attached = nullptr;
        if (s_javaVM->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) == JNI_OK) {
            return attached;
        }
    }
    engine::log(kLogTag, engine::LogPriority::Error, "JniSupport: no JNI environment (%d)",
                static_cast<int>(status));
    return nullptr;
}

// Has to run before the next ordinary JNI call, because most of them are not allowed while an
// exception is pending.
bool JniSupport::clearPendingException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    engine::log(kLogTag, engine::LogPriority::Error, "%s: Java exception", what);
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[i], moving i past it; malformed input gives U+FFFD.
char32_t decodeUtf8(const unsigned char* text, size_t length, size_t& i) {
    const unsigned char lead = text[i++];
    if (lead < 0x80) {
        return lead;
    }
    // extra counts the continuation bytes and minimum is the smallest code that needs this length.
    // For E2 82 AC the lead leaves code 2 and extra 2, and the loop makes it 0x82 and then 0x20AC.
    int extra = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        // A stray continuation byte or a lead of 0xF8 and above. i has already moved one byte, so
        // the caller's loop still advances.
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // i stays on the byte that broke the sequence, so that byte is decoded next as a lead of
        // its own.
        if (i >= length || (text[i] & 0xC0) != 0x80) {
            return kReplacement;
        }
        code = (code << 6) | (text[i++] & 0x3F);
    }
    // Refuses overlong forms, codes beyond Unicode and surrogates. C0 80, for instance, decodes to
    // 0, which is below the minimum 0x80.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return kReplacement;
    }
    return code;
}

// Does not check for surrogates; toUtf8 replaces unpaired ones before calling.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

jstring JniSupport::newString(JNIEnv* env, const char* utf8) {
    // NewStringUTF wants modified UTF-8 and rejects ordinary four-byte sequences, so the
    // conversion to UTF-16 is done here.
    std::vector<jchar> units;
    if (utf8) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
        size_t length = 0;
        while (bytes[length]) {
            ++length;
        }
        // Enough for any input: a surrogate pair comes from four bytes, and every other unit uses
        // up at least one.
        units.reserve(length);
        for (size_t i = 0; i < length;) {
            const char32_t code = decodeUtf8(bytes, length, i);
            if (code >= 0x10000) {
                // For 0x1F600 the difference is 0xF600; its upper bits 0x3D give 0xD83D and its
                // lower ten bits 0x200 give 0xDE00.
                units.push_back(static_cast<jchar>(0xD800 + ((code - 0x10000) >> 10)));
                units.push_back(static_cast<jchar>(0xDC00 + ((code - 0x10000) & 0x3FF)));
            } else {
                units.push_back(static_cast<jchar>(code));
            }
        }
    }
    // data() of an empty vector may be null, so an empty string passes this address with length 0.
    static const jchar kNone = 0;
    jstring text =
        env->NewString(units.empty() ? &kNone : units.data(), static_cast<jsize>(units.size()));
    if (clearPendingException(env, "NewString")) {
        return nullptr;
    }
    return text;
}

std::string JniSupport::toUtf8(JNIEnv* env, jstring text) {
    std::string out;
    if (!text) {
        return out;
    }
    const jsize length = env->GetStringLength(text);
    if (length <= 0) {
        return out;
    }
    std::vector<jchar> units(static_cast<size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    if (clearPendingException(env, "GetStringRegion")) {
        return out;
    }
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Undoes the split made in newString: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200
            // = 0x1F600. The extra step of i skips the low half.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form.
            code = kReplacement;
        }
        appendUtf8(out, code);
    }
    return out;
}
