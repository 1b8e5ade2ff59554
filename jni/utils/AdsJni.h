// The Java object of one kind of ad and its cached methods; each kind's singleton derives from
// it and names its Java methods. Usable from its kind's nativeInit on.
#pragma once

#include <jni.h>

#include <vector>

class AdsJni {
public:
    enum Method {
        kPreload,
        kSetAutoShow,
        kShow,
        kIsAutoShow,
        kIsPreloaded,
        kSetVisible,
        kRemove,
        kSetDebugMode,
        kSetLayout,
        kMethodCount
    };

    // Keeps a global reference to the Java object and looks up the kind's methods. Any failure
    // is logged and leaves the kind unusable.
    bool init(JNIEnv* env, jobject javaObject);
    // Lets go of the Java object; calls do nothing until the next init.
    void reset();
    bool isReady() const { return m_object != nullptr; }

    void preload();
    void setAutoShow(bool autoShow);
    // Banner-like kinds answer true; full-screen kinds answer what Java's show returned.
    bool show();
    bool isAutoShow();
    bool isPreloaded();
    void setVisible(bool visible);
    void remove();
    void setDebugMode(bool debug);
    void setLayout(int layout);

    struct JavaMethod {
        Method method;
        const char* name;
        const char* signature;
    };
    // The kind's Java methods, in the order init looks them up.
    const std::vector<JavaMethod>& javaMethods() const { return m_javaMethods; }

protected:
    AdsJni(const char* kindName, std::vector<JavaMethod> methods);
    ~AdsJni() = default;

    // The Java methods of a banner-like kind (show returns nothing); withLayout adds setLayout.
    static std::vector<JavaMethod> bannerLikeMethods(bool withLayout);
    // The Java methods of a full-screen kind: show answers whether an ad is now on screen.
    static std::vector<JavaMethod> fullScreenMethods();

private:
    const JavaMethod* find(Method method) const;
    // The environment when the method can be called now; null, with a log line, otherwise.
    JNIEnv* prepare(Method method);
    void callVoid(Method method, const jvalue* args);
    bool callBoolean(Method method);

    const char* m_kindName;
    std::vector<JavaMethod> m_javaMethods;
    jobject m_object = nullptr;
    jmethodID m_methodIds[kMethodCount] = {};
};
