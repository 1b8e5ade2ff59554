// Everything the library exchanges with the Java side, from the bridges' own tables: each
// Java method the native side calls and each native it exports. docs/ANDROID.md is checked
// against these lists.
#pragma once

#include <string>
#include <vector>

struct JniContractEntry {
    std::string javaClass;  // with dots: "com.common.android.engine.GameActivity"
    std::string name;
    std::string signature;
    void* function = nullptr;  // natives only: what the library exports for it
    bool operator<(const JniContractEntry& other) const;
    bool operator==(const JniContractEntry& other) const;
};

// The Java methods the native side calls (one entry per class, name and signature).
std::vector<JniContractEntry> javaMethodsCalled();
// The natives the library exports.
std::vector<JniContractEntry> nativesExported();
// The exported symbol of a native: "Java_" and the mangled class and name.
std::string nativeSymbolName(const JniContractEntry& native);
