/* The GL driver's memory floor: the least a program can do to draw one textured frame the way
 * the game's headless GLES2 run does (Mesa's surfaceless EGL platform, an OpenGL ES 2 context,
 * a 720x1280 offscreen framebuffer with a stencil buffer, one texture, one program, one draw,
 * the frame read back). bench/memory.sh compares the game's peak resident set against this
 * program's. Exits 0 when the frame was drawn, 1 otherwise. */
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Runs straight through in main, and the order matters because each GL call works on whatever the
   earlier ones left bound or current. A missing EGL display, config or context ends the run at
   once with 1. GL errors are not looked at on the way: the first one stays recorded until the
   single glGetError after the read-back, which decides the exit code together with a look at one
   pixel. */
enum { kWidth = 720, kHeight = 1280, kTexture = 256 };

/* The compile result is not read here. A shader that fails to compile makes the link fail,
   glUseProgram then records GL_INVALID_OPERATION, and main's final glGetError reports it. */
static GLuint shader(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, NULL);
    glCompileShader(s);
    return s;
}

int main(void) {
    PFNEGLGETPLATFORMDISPLAYEXTPROC getDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (!getDisplay) return 1;
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, NULL, NULL)) return 1;
    eglBindAPI(EGL_OPENGL_ES_API);
    /* EGL_SURFACE_TYPE defaults to EGL_WINDOW_BIT, which could rule out the configs of a platform
       that has no windows. */
    const EGLint configWanted[] = {EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config;
    EGLint configs = 0;
    if (!eglChooseConfig(display, configWanted, &config, 1, &configs) || configs < 1) return 1;
    const EGLint contextWanted[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextWanted);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) return 1;

    GLuint colour, stencil, framebuffer;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, NULL);
    glGenRenderbuffers(1, &stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, kWidth, kHeight);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);

    unsigned char* texels = malloc((size_t)kTexture * kTexture * 4);
    /* Keeps the low byte of i * 7, so texel 0 is 0, 7, 14, 21 and texel 1 is 28, 35, 42, 49. A row
       is 1024 bytes and 1024 * 7 is a multiple of 256, so all rows are alike. */
    for (size_t i = 0; i < (size_t)kTexture * kTexture * 4; ++i) texels[i] = (unsigned char)(i * 7);
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTexture, kTexture, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    /* The default minifying filter needs mipmaps. With only level 0 loaded the texture would be
       incomplete and sample as black, and the pixel test below would fail. */
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    free(texels);

    GLuint program = glCreateProgram();
    glAttachShader(program, shader(GL_VERTEX_SHADER,
                                   "attribute vec2 p; varying vec2 t; void main() { t = p * 0.5 + 0.5; "
                                   "gl_Position = vec4(p, 0.0, 1.0); }"));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER,
                                   "precision mediump float; varying vec2 t; uniform sampler2D s; "
                                   "void main() { gl_FragColor = texture2D(s, t); }"));
    /* Takes effect only at the next link, so it must come before glLinkProgram. */
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    glUseProgram(program);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    /* No buffer is bound, so GL reads quad from client memory during glDrawArrays; the array must
       live until then. */
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glEnableVertexAttribArray(0);
    glViewport(0, 0, kWidth, kHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    unsigned char* frame = malloc((size_t)kWidth * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame);
    const GLenum error = glGetError();
    /* The clear colour is black, so a non-zero colour in the bottom-left pixel means the quad was
       drawn. Linear filtering with repeat mixes about 0.68 of texel 0 (red 0) with 0.32 of texel
       255 (red 228), giving a red of about 73. */
    const int drawn = error == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
                      (frame[0] | frame[1] | frame[2]) != 0;
    if (!drawn) fprintf(stderr, "egl_floor: no frame drawn (GL error 0x%x, pixel %d %d %d)\n", error, frame[0], frame[1], frame[2]);
    free(frame);
    /* A context that is still current is only marked for deletion, so it is released first. */
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglTerminate(display);
    return drawn ? 0 : 1;
}
