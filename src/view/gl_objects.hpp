#pragma once
// Small owners of GL objects: a shader program and an indexed triangle mesh of positions and
// normals. They belong to the context that was current when they were made.
#include <cstdint>
#include <vector>

#include "view/gl_api.hpp"

namespace View {

class Program {
  public:
    // Throws ViewError with the compiler's log when a stage does not compile or link. Attribute
    // locations follow `attributes`' order.
    Program(const GlApi& gl, const char* vertex, const char* fragment, std::vector<const char*> attributes);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Use() const { gl_.UseProgram(id_); }
    GLint Uniform(const char* name) const { return gl_.GetUniformLocation(id_, name); }

  private:
    const GlApi& gl_;
    GLuint id_ = 0;
};

struct MeshData {
    std::vector<float> vertices;  // x y z nx ny nz
    std::vector<std::uint16_t> indices;
};

class Mesh {
  public:
    Mesh(const GlApi& gl, const MeshData& data);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    void Draw() const;

  private:
    const GlApi& gl_;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei count_ = 0;
};

// Unit primitives centred on the origin.
MeshData CubeData();      // side 1
MeshData SphereData();    // diameter 1
MeshData CylinderData();  // diameter 1, height 1 along Y, capped
MeshData QuadData();      // side 1 in the XY plane, facing -Z

}  // namespace View
