/*
 * Compiles and links shader programs, uploads indexed meshes, and generates the unit shapes that
 * get uploaded. The generators work on the CPU: they append six floats per vertex and 16-bit
 * indices to a MeshData, which Mesh then copies into GL buffers. Attribute 0 is the position and
 * attribute 1 the normal, so a Program drawn with these meshes must list its attributes in that
 * order.
 */
#include "view/gl_objects.hpp"

#include <cmath>
#include <initializer_list>
#include <string>

#include "view/picture.hpp"

namespace View {

namespace {

// Returns a shader the caller must delete. On failure the log is read before the shader is
// deleted, as the log goes with it.
GLuint Compile(const GlApi& gl, GLenum stage, const char* source) {
    const GLuint shader = gl.CreateShader(stage);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        gl.DeleteShader(shader);
        throw ViewError(std::string("a view shader does not compile: ") + log);
    }
    return shader;
}

// One element at a time: GCC 12 at -O3 warns of overflows that cannot happen when a list is
// inserted into a vector.
template <class T>
void Append(std::vector<T>& to, std::initializer_list<T> values) {
    for (const T& v : values) to.push_back(v);
}

void AddVertex(MeshData& m, float x, float y, float z, float nx, float ny, float nz) {
    Append(m.vertices, {x, y, z, nx, ny, nz});
}

std::uint16_t VertexCount(const MeshData& m) {
    // Six floats make one vertex, so 12 floats give 2. The result is also the index the next added
    // vertex will get; indices are 16-bit, so a mesh can hold at most 65536 vertices.
    return static_cast<std::uint16_t>(m.vertices.size() / 6);
}

// Corners go round the quad in order; it is split along the a-c diagonal into a, b, c and a, c, d.
void AddQuad(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    Append<std::uint16_t>(m.indices, {a, b, c, a, c, d});
}

}  // namespace

Program::Program(const GlApi& gl, const char* vertex, const char* fragment,
                 std::vector<const char*> attributes)
    : gl_(gl) {
    const GLuint vs = Compile(gl, GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, fragment);
    id_ = gl.CreateProgram();
    gl.AttachShader(id_, vs);
    gl.AttachShader(id_, fs);
    // Locations take effect at link time, so they are bound before LinkProgram.
    for (std::size_t i = 0; i < attributes.size(); ++i)
        gl.BindAttribLocation(id_, static_cast<GLuint>(i), attributes[i]);
    gl.LinkProgram(id_);
    // An attached shader is only flagged for deletion here; GL frees it when the program goes.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(id_, sizeof log, nullptr, log);
        // The destructor does not run after a throwing constructor, so the program is deleted
        // here.
        gl.DeleteProgram(id_);
        throw ViewError(std::string("a view shader does not link: ") + log);
    }
}

Program::~Program() {
    gl_.DeleteProgram(id_);
}

// The vertex array records the attribute layout, the buffers behind it and the index buffer, which
// is why Draw has to bind nothing else.
Mesh::Mesh(const GlApi& gl, const MeshData& data)
    : gl_(gl), count_(static_cast<GLsizei>(data.indices.size())) {
    gl.GenVertexArrays(1, &vao_);
    gl.BindVertexArray(vao_);
    gl.GenBuffers(1, &vbo_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                  data.vertices.data(), GL_STATIC_DRAW);
    gl.GenBuffers(1, &ebo_);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)), data.indices.data(),
                  GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    gl.EnableVertexAttribArray(1);
    // A vertex spans 24 bytes: the position starts at byte 0 and the normal at byte 12.
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                           reinterpret_cast<const void*>(3 * sizeof(float)));
    // Unbinding keeps later index buffer bindings from being recorded in this vertex array.
    gl.BindVertexArray(0);
}

Mesh::~Mesh() {
    gl_.DeleteBuffers(1, &ebo_);
    gl_.DeleteBuffers(1, &vbo_);
    gl_.DeleteVertexArrays(1, &vao_);
}

void Mesh::Draw() const {
    gl_.BindVertexArray(vao_);
    gl_.DrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_SHORT, nullptr);
}

MeshData CubeData() {
    MeshData m;
    // One face per axis direction: normal n, with u and v spanning the face.
    const float faces[6][9] = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {-1, 0, 0, 0, 0, 1, 0, 1, 0},
                               {0, 1, 0, 0, 0, 1, 1, 0, 0}, {0, -1, 0, 1, 0, 0, 0, 0, 1},
                               {0, 0, 1, 1, 0, 0, 0, 1, 0}, {0, 0, -1, 0, 1, 0, 1, 0, 0}};
    for (const auto& f : faces) {
        const std::uint16_t base = VertexCount(m);
        const float s[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // Each corner is half of n ± u ± v: on the +X face, signs (-1, -1) give (0.5, -0.5, -0.5).
        // Faces share no vertices, because a corner needs a different normal on each of its three
        // faces.
        for (const auto& c : s)
            AddVertex(m, 0.5f * (f[0] + c[0] * f[3] + c[1] * f[6]), 0.5f * (f[1] + c[0] * f[4] + c[1] * f[7]),
                      0.5f * (f[2] + c[0] * f[5] + c[1] * f[8]), f[0], f[1], f[2]);
        AddQuad(m, base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                static_cast<std::uint16_t>(base + 3));
    }
    return m;
}

MeshData SphereData() {
    MeshData m;
    constexpr int kRings = 12, kSegments = 20;
    constexpr float kPi = 3.14159265f;
    // Both loops include their end value, giving 13 rows of 21 vertices. The last column repeats
    // the first column's positions, so the final segment needs no wrap-around index.
    for (int r = 0; r <= kRings; ++r) {
        const float phi = kPi * static_cast<float>(r) / kRings;
        for (int s = 0; s <= kSegments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / kSegments;
            const float x = std::sin(phi) * std::cos(theta), y = std::cos(phi),
                        z = std::sin(phi) * std::sin(theta);
            // On a unit sphere the normal equals the position, and half of it gives the radius of
            // 0.5.
            AddVertex(m, 0.5f * x, 0.5f * y, 0.5f * z, x, y, z);
        }
    }
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // Row r starts at r * 21, and b lies one row below a: for r = 1, s = 0, a is 21 and b
            // is 42.
            const auto a = static_cast<std::uint16_t>(r * (kSegments + 1) + s);
            const auto b = static_cast<std::uint16_t>(a + kSegments + 1);
            AddQuad(m, a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(b + 1), b);
        }
    return m;
}

MeshData CylinderData() {
    MeshData m;
    constexpr int kSegments = 20;
    constexpr float kPi = 3.14159265f;
    for (int s = 0; s <= kSegments; ++s) {
        const float theta = 2 * kPi * static_cast<float>(s) / kSegments;
        const float x = std::cos(theta), z = std::sin(theta);
        // Vertices come in bottom and top pairs, so segment s joins 2s and 2s + 1 to the next
        // pair, 2s + 2 and 2s + 3.
        AddVertex(m, 0.5f * x, -0.5f, 0.5f * z, x, 0, z);
        AddVertex(m, 0.5f * x, 0.5f, 0.5f * z, x, 0, z);
    }
    for (int s = 0; s < kSegments; ++s) {
        const auto a = static_cast<std::uint16_t>(2 * s);
        AddQuad(m, a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 3),
                static_cast<std::uint16_t>(a + 2));
    }
    // The caps repeat the rim positions because their normals point along Y, where y * 2 gives -1
    // or 1. Both fans run round in the same direction, so seen from outside they wind opposite
    // ways; drawing both depends on face culling being off, as it is by default in GL.
    for (float y : {-0.5f, 0.5f}) {
        const std::uint16_t centre = VertexCount(m);
        AddVertex(m, 0, y, 0, 0, y * 2, 0);
        for (int s = 0; s <= kSegments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / kSegments;
            AddVertex(m, 0.5f * std::cos(theta), y, 0.5f * std::sin(theta), 0, y * 2, 0);
        }
        for (int s = 0; s < kSegments; ++s)
            Append<std::uint16_t>(m.indices, {centre, static_cast<std::uint16_t>(centre + 1 + s),
                                              static_cast<std::uint16_t>(centre + 2 + s)});
    }
    return m;
}

MeshData QuadData() {
    MeshData m;
    AddVertex(m, -0.5f, -0.5f, 0, 0, 0, -1);
    AddVertex(m, 0.5f, -0.5f, 0, 0, 0, -1);
    AddVertex(m, 0.5f, 0.5f, 0, 0, 0, -1);
    AddVertex(m, -0.5f, 0.5f, 0, 0, 0, -1);
    AddQuad(m, 0, 1, 2, 3);
    return m;
}

}  // namespace View
