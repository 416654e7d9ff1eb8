// Watches how the program reads GL query results: while a queryReadSpy lives,
// GLEW's entry points for query results go through it to the driver, and it
// records every read of a result that the driver had not reported available
// before, the read that would make the program wait for the GL.
#pragma once

#include <GL/glew.h>

#include <set>

class queryReadSpy {
public:
    static inline int results = 0;        // results read
    static inline int prematureReads = 0; // of those, read before reported available

    queryReadSpy() {
        results = prematureReads = 0;
        ready().clear();
        realUiv() = __glewGetQueryObjectuiv;
        realUi64v() = __glewGetQueryObjectui64v;
        __glewGetQueryObjectuiv = spyUiv;
        __glewGetQueryObjectui64v = spyUi64v;
    }
    ~queryReadSpy() {
        __glewGetQueryObjectuiv = realUiv();
        __glewGetQueryObjectui64v = realUi64v();
    }
    queryReadSpy(const queryReadSpy&) = delete;
    queryReadSpy& operator=(const queryReadSpy&) = delete;

private:
    static std::set<GLuint>& ready() {
        static std::set<GLuint> ids;
        return ids;
    }
    static PFNGLGETQUERYOBJECTUIVPROC& realUiv() {
        static PFNGLGETQUERYOBJECTUIVPROC f = nullptr;
        return f;
    }
    static PFNGLGETQUERYOBJECTUI64VPROC& realUi64v() {
        static PFNGLGETQUERYOBJECTUI64VPROC f = nullptr;
        return f;
    }
    static void note(GLuint id, GLenum what) {
        if (what == GL_QUERY_RESULT) {
            results++;
            if (!ready().count(id))
                prematureReads++;
            // A query object is used again for later frames.
            ready().erase(id);
        }
    }
    static void GLAPIENTRY spyUiv(GLuint id, GLenum what, GLuint* out) {
        note(id, what);
        realUiv()(id, what, out);
        if (what == GL_QUERY_RESULT_AVAILABLE && *out == GL_TRUE)
            ready().insert(id);
    }
    static void GLAPIENTRY spyUi64v(GLuint id, GLenum what, GLuint64* out) {
        note(id, what);
        realUi64v()(id, what, out);
    }
};
