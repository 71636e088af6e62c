/*
 * Writes a list of meshes as OBJ, binary STL or binary PLY through one fixed buffer. WriteMesh
 * picks the writer for the format; the writer puts out its header with the totals over the parts,
 * then walks the vertices and faces of each part. In OBJ and PLY, a running offset turns a part's
 * own vertex numbers into numbers of the whole file. A stop is noted in the buffer, which then
 * drops further output while the writer runs on to its end.
 */
#include "meshexport/MeshWriters.h"

#include "core/AtomicFile.h"
#include "view/DrawingPass.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Output through a fixed buffer into the file being written, which remembers
// a failed write for its commit.
class OutBuffer {
  public:
    // Both the file and the cancel function are held by reference and must outlive the buffer.
    OutBuffer(AtomicFile& file, const std::function<bool()>& cancelled)
        : file_(file), cancelled_(cancelled), data_(new char[kSize]) {}
    // Nothing is flushed here: a writer must end with Flush, or the last bytes are lost.
    ~OutBuffer() = default;

    void Put(std::string_view text) {
        if (used_ + text.size() > kSize) Flush();
        // Text larger than the whole buffer goes straight out; the flush above has already sent
        // what came before it, so the order holds.
        if (text.size() > kSize) {
            Write(text.data(), text.size());
            return;
        }
        std::memcpy(data_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }
    void PutNumber(double value) { PutChars(value); }
    void PutNumber(float value) { PutChars(value); }
    void PutNumber(std::uint64_t value) { PutChars(value); }
    void PutFloat32(double value) {
        // The bits of the float are sent as an integer, so 1.0, which is 0x3F800000, becomes the
        // bytes 00 00 80 3F.
        PutLittleEndian(std::bit_cast<std::uint32_t>(static_cast<float>(value)), 4);
    }
    // Sends the low byte first whatever the machine's own order: 300 in 4 bytes is 2C 01 00 00. At
    // most 8 bytes may be asked for, the room reserved.
    void PutLittleEndian(std::uint64_t value, int bytes) {
        Reserve(8);
        for (int k = 0; k < bytes; ++k)
            data_[used_++] = static_cast<char>((value >> (8 * k)) & 0xFF);
    }
    // The result is true even after a failed write or a stop; a stop is read from Stopped(). The
    // buffer is emptied in either case, so later output still finds room.
    bool Flush() {
        if (used_ > 0) Write(data_.get(), used_);
        used_ = 0;
        return true;
    }

  private:
    static constexpr std::size_t kSize = 1 << 20;

    template <class T> void PutChars(T value) {
        // 32 bytes are enough for any value passed: the shortest text of a double takes at most 24
        // characters, a 64-bit count 20.
        Reserve(32);
        const auto result = std::to_chars(data_.get() + used_, data_.get() + kSize, value);
        used_ = static_cast<std::size_t>(result.ptr - data_.get());
    }
    void Reserve(std::size_t bytes) {
        if (used_ + bytes > kSize) Flush();
    }
    void Write(const char* bytes, std::size_t size) {
        // A stop is final: once it is set, the function is not asked again and no more bytes reach
        // the file. An empty function is skipped.
        if (!stopped_ && cancelled_ && cancelled_()) stopped_ = true;
        if (!stopped_) file_.Write(std::string_view(bytes, size));
    }

  public:
    bool Stopped() const { return stopped_; }

  private:
    AtomicFile& file_;
    const std::function<bool()>& cancelled_;
    bool stopped_ = false;
    std::unique_ptr<char[]> data_;
    std::size_t used_ = 0;
};

void PutTriple(OutBuffer& out, const char* tag, double x, double y, double z) {
    out.Put(tag);
    out.PutNumber(x);
    out.Put(" ");
    out.PutNumber(y);
    out.Put(" ");
    out.PutNumber(z);
    out.Put("\n");
}

// The headers state these totals, so they are summed before any vertex or face goes out.
MeshCounts TotalCounts(const std::vector<MeshPart>& parts) {
    MeshCounts total;
    for (const MeshPart& part : parts) {
        total.vertices += part.mesh->Counts().vertices;
        total.faces += part.mesh->Counts().faces;
    }
    return total;
}

// An OBJ object's name: one word, its blanks made underscores.
std::string ObjectName(std::string name) {
    for (char& c : name)
        if (c == ' ' || c == '\t') c = '_';
    return name;
}

bool WriteObj(OutBuffer& out, const std::vector<MeshPart>& parts, bool named) {
    const MeshCounts counts = TotalCounts(parts);
    out.Put("# linpersp mesh: ");
    out.PutNumber(counts.vertices);
    out.Put(" vertices, ");
    out.PutNumber(counts.faces);
    out.Put(" faces\n");
    // Vertex numbers run on through the file, from 1.
    std::uint64_t first = 1;
    for (const MeshPart& part : parts) {
        const SurfaceMesh& mesh = *part.mesh;
        if (named) out.Put("o " + ObjectName(part.name) + "\n");
        mesh.ForEachVertex([&](MeshVertexRef v) {
            const TVec3 p = mesh.Position(v);
            PutTriple(out, "v ", p.x, p.y, p.z);
        });
        // Normals are single precision in the mesh: their shortest float text.
        mesh.ForEachVertex([&](MeshVertexRef v) {
            const TVec3 n = mesh.Normal(v);
            out.Put("vn ");
            out.PutNumber(static_cast<float>(n.x));
            out.Put(" ");
            out.PutNumber(static_cast<float>(n.y));
            out.Put(" ");
            out.PutNumber(static_cast<float>(n.z));
            out.Put("\n");
        });
        mesh.ForEachFace([&](MeshVertexRef a, MeshVertexRef b, MeshVertexRef c) {
            out.Put("f");
            for (const MeshVertexRef v : {a, b, c}) {
                // One number serves both position and normal, because both lists are written in
                // the same vertex order. After a first part of 4 vertices, first is 5, so the next
                // part's vertex 0 is written as 5//5.
                const std::uint64_t index = mesh.OutIndex(v) + first;
                out.Put(" ");
                out.PutNumber(index);
                out.Put("//");
                out.PutNumber(index);
            }
            out.Put("\n");
        });
        // Moved on only after the part's faces, which still need the old offset.
        first += mesh.Counts().vertices;
    }
    return out.Flush();
}

bool WriteStl(OutBuffer& out, const std::vector<MeshPart>& parts) {
    // The header must not start with "solid", which marks the text form.
    std::string header = "linpersp mesh, binary STL";
    // Padded to exactly 80 bytes, since readers expect the face count right behind.
    header.resize(80, ' ');
    out.Put(header);
    out.PutLittleEndian(TotalCounts(parts).faces, 4);
    for (const MeshPart& part : parts) {
        const SurfaceMesh& mesh = *part.mesh;
        mesh.ForEachFace([&](MeshVertexRef a, MeshVertexRef b, MeshVertexRef c) {
            const TVec3 p = mesh.Position(a), q = mesh.Position(b), r = mesh.Position(c);
            const TVec3 e1{q.x - p.x, q.y - p.y, q.z - p.z};
            const TVec3 e2{r.x - p.x, r.y - p.y, r.z - p.z};
            // The cross product of two edges, so the corner order decides the side it points to:
            // (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
            TVec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                    e1.x * e2.y - e1.y * e2.x};
            const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // A face without area has length 0, and huge edges can overflow; both get a zero
            // normal instead of a division that yields NaN.
            if (length > 0 && std::isfinite(length))
                n = {n.x / length, n.y / length, n.z / length};
            else
                n = {};
            for (const TVec3& v : {n, p, q, r}) {
                out.PutFloat32(v.x);
                out.PutFloat32(v.y);
                out.PutFloat32(v.z);
            }
            // The two-byte attribute field that closes each record, making 50 bytes with the
            // twelve floats.
            out.PutLittleEndian(0, 2);
        });
    }
    return out.Flush();
}

bool WritePly(OutBuffer& out, const std::vector<MeshPart>& parts, const TVec3& eye) {
    const MeshCounts counts = TotalCounts(parts);
    out.Put("ply\nformat binary_little_endian 1.0\ncomment linpersp mesh\nelement vertex ");
    out.PutNumber(counts.vertices);
    out.Put("\nproperty float x\nproperty float y\nproperty float z\n"
            "property float nx\nproperty float ny\nproperty float nz\n"
            "property uchar red\nproperty uchar green\nproperty uchar blue\n"
            "element face ");
    out.PutNumber(counts.faces);
    out.Put("\nproperty list uchar int vertex_indices\nend_header\n");
    for (const MeshPart& part : parts) {
        const SurfaceMesh& mesh = *part.mesh;
        // The bytes must follow the header's property list exactly: six floats and three colour
        // bytes, 27 a vertex.
        mesh.ForEachVertex([&](MeshVertexRef v) {
            const TVec3 p = mesh.Position(v);
            const TVec3 n = mesh.Normal(v);
            for (const double x : {p.x, p.y, p.z, n.x, n.y, n.z})
                out.PutFloat32(x);
            const Color color = MeshVertexColor(p, n, eye, part.front, part.back);
            out.PutLittleEndian(color.red, 1);
            out.PutLittleEndian(color.green, 1);
            out.PutLittleEndian(color.blue, 1);
        });
    }
    // Faces take a second pass over the parts, because the format wants all vertices before the
    // first face. Numbers start from 0 here, unlike in OBJ.
    std::uint64_t first = 0;
    for (const MeshPart& part : parts) {
        const SurfaceMesh& mesh = *part.mesh;
        mesh.ForEachFace([&](MeshVertexRef a, MeshVertexRef b, MeshVertexRef c) {
            out.PutLittleEndian(3, 1);
            for (const MeshVertexRef v : {a, b, c})
                out.PutLittleEndian(mesh.OutIndex(v) + first, 4);
        });
        first += mesh.Counts().vertices;
    }
    return out.Flush();
}

// Only text is folded to lower case, and only A to Z, so ending must already be lower case.
bool EndsWith(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    for (std::size_t k = 0; k < ending.size(); ++k) {
        char c = text[text.size() - ending.size() + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[k]) return false;
    }
    return true;
}

std::uint8_t Shade(std::uint8_t channel, double brightness) {
    const double value = std::round(channel * brightness);
    // The cap keeps a brightness that rounding has pushed just above 1 from wrapping a bright
    // channel round to a dark one.
    return static_cast<std::uint8_t>(value > 255 ? 255 : value);
}

} // namespace

std::optional<MeshFormat> MeshFormatOf(std::string_view path) {
    for (const MeshEnding& ending : kMeshEndings)
        if (EndsWith(path, ending.ending)) return ending.format;
    return std::nullopt;
}

std::string MeshEndingsText(std::string_view last) {
    std::string text;
    const std::size_t count = std::size(kMeshEndings);
    for (std::size_t i = 0; i < count; ++i) {
        // The joining word replaces the comma before the last ending; the test on i keeps a table
        // of one entry from starting with it.
        if (i + 1 == count && i > 0) {
            text += ' ';
            text.append(last);
            text += ' ';
        } else if (i > 0) {
            text += ", ";
        }
        text += kMeshEndings[i].ending;
    }
    return text;
}

Color MeshVertexColor(const TVec3& position, const TVec3& normal, const TVec3& eye, Color front,
                      Color back) {
    const TVec3 toEye{eye.x - position.x, eye.y - position.y, eye.z - position.z};
    const double lengths =
        std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z) *
        std::sqrt(toEye.x * toEye.x + toEye.y * toEye.y + toEye.z * toEye.z);
    // Stays 0 for a missing normal or an eye exactly at the vertex, which gives the back hue at
    // brightness 0.35.
    double cosine = 0.0;
    if (lengths > 0 && std::isfinite(lengths))
        cosine = (normal.x * toEye.x + normal.y * toEye.y + normal.z * toEye.z) / lengths;
    const Color hue = cosine > 0 ? front : back;
    // The sign has already chosen the hue, so only the size counts: at 60 degrees the cosine is
    // 0.5 and the brightness 0.675, turning a channel of 200 into 135.
    const double brightness = 0.35 + 0.65 * std::fabs(cosine);
    return {Shade(hue.red, brightness), Shade(hue.green, brightness), Shade(hue.blue, brightness)};
}

bool WriteMesh(AtomicFile& file, const std::vector<MeshPart>& parts, bool named, MeshFormat format,
               const TVec3& eye, const std::function<bool()>& cancelled) {
    OutBuffer out(file, cancelled);
    bool written = false;
    switch (format) {
    case MeshFormat::Obj: written = WriteObj(out, parts, named); break;
    case MeshFormat::Stl: written = WriteStl(out, parts); break;
    case MeshFormat::Ply: written = WritePly(out, parts, eye); break;
    }
    // Each writer has flushed by now, so a stop met during the last flush is seen here as well.
    return written && !out.Stopped();
}
