/*
 * Reads content files by calling the bound Java asset reader and copying the returned byte array
 * into the caller's vector. Failures come back as false, with a reason from read, and no Java
 * exception is left pending.
 */
#include "engine/backend/android/JavaAssetSource.h"

namespace engine::android {

// The order follows enum Method, whose values index the ids looked up from this table.
std::vector<JavaMethod> JavaAssetSource::javaMethods() {
    return {{kJavaClass, "readAsset", "(Ljava/lang/String;)[B"},
            {kJavaClass, "hasAsset", "(Ljava/lang/String;)Z"}};
}

JavaAssetSource::JavaAssetSource() : m_reader("AssetReader", javaMethods()) {}

bool JavaAssetSource::read(const std::string& path, std::vector<uint8_t>& out,
                           std::string& reason) const {
    JNIEnv* env = currentEnv();
    if (!env || !m_reader.isBound()) {
        reason = "no asset reader";
        return false;
    }
    jstring name = newJavaString(env, path);
    if (!name) {
        reason = "out of memory";
        return false;
    }
    auto bytes = static_cast<jbyteArray>(
        env->CallObjectMethod(m_reader.get(), m_reader.method(kReadAsset), name));
    // Freed at once, because local references otherwise pile up until the native returns to Java.
    // JNI allows this call even with an exception pending.
    env->DeleteLocalRef(name);
    if (clearJavaException(env, "AssetReader.readAsset")) {
        reason = "the asset reader failed";
        return false;
    }
    if (!bytes) {
        reason = "no such asset";
        return false;
    }
    const jsize length = env->GetArrayLength(bytes);
    // The output is touched only from here on, so a failed read leaves it as it was. An empty
    // asset is a success with an empty vector.
    out.resize(static_cast<size_t>(length));
    if (length > 0)
        env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(out.data()));
    env->DeleteLocalRef(bytes);
    return true;
}

bool JavaAssetSource::exists(const std::string& path) const {
    JNIEnv* env = currentEnv();
    if (!env || !m_reader.isBound())
        return false;
    jstring name = newJavaString(env, path);
    if (!name)
        return false;
    const jboolean found = env->CallBooleanMethod(m_reader.get(), m_reader.method(kHasAsset), name);
    env->DeleteLocalRef(name);
    if (clearJavaException(env, "AssetReader.hasAsset"))
        return false;
    return found == JNI_TRUE;
}

}  // namespace engine::android
