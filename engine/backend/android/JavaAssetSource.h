// Content from the application's packed assets: each read asks the Java asset reader
// (com.common.android.engine.AssetReader) for the whole file as bytes.
#pragma once

#include "engine/app/ContentSource.h"
#include "engine/backend/android/JavaBridge.h"

namespace engine::android {

class JavaAssetSource : public ContentSource {
public:
    static constexpr const char* kJavaClass = "com/common/android/engine/AssetReader";
    enum Method { kReadAsset, kHasAsset, kMethodCount };
    static std::vector<JavaMethod> javaMethods();

    JavaAssetSource();
    bool bind(JNIEnv* env, jobject reader) { return m_reader.bind(env, reader); }
    bool isBound() const { return m_reader.isBound(); }

    bool read(const std::string& path, std::vector<uint8_t>& out,
              std::string& reason) const override;
    bool exists(const std::string& path) const override;

private:
    BoundJavaObject m_reader;
};

}  // namespace engine::android
