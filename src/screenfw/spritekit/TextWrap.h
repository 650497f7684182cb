/*
 * Turns a value into text and puts it on a text mesh. TextWrap remembers the value and rewrites
 * the text when a different one is assigned, through the custom converter if one is set and
 * otherwise through TextMeshExt. The mesh is held by reference and looked up at each write, so the
 * value can still change when the mesh is gone.
 */
#pragma once
// A typed value bound to a toolkit text mesh: assigning the value shows it.
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/render/TextMesh.h"

class TextMeshExt {
  public:
    template <typename T>
    static engine::TextMesh* From(engine::TextMesh* mesh, const T& val) {
        if (!mesh) return mesh;
        mesh->text = ToText(val);
        return mesh;  // the text mesh lays itself out again when its text changes
    }

    template <typename T>
    static std::string ToText(const T& val) {
        // Only an exact std::string or bool takes its own branch; other types need a stream
        // operator.
        if constexpr (std::is_same_v<T, std::string>) {
            return val;
        } else if constexpr (std::is_same_v<T, bool>) {
            return val ? "True" : "False";
        } else {
            std::ostringstream out;
            out << val;
            return out.str();
        }
    }
};

template <typename T>
class TextWrap {
  public:
    using customConverter = std::function<std::string(const T&)>;

    explicit TextWrap(engine::TextMesh* mesh) : mesh_(mesh) {}
    // The format text is not used.
    TextWrap(engine::TextMesh* mesh, T initVal, const std::string& /*formatStr*/) : mesh_(mesh) { setValue(initVal); }

    const T& Value() const { return myValue_; }
    void Value(const T& v) {
        // Assigning the value already held leaves the text alone. In a new TextWrap<int> that
        // value is 0, so assigning 0 first writes nothing.
        if (v == myValue_) return;
        myValue_ = v;
        engine::TextMesh* mesh = mesh_.get_if();
        if (!customConv_) {
            TextMeshExt::From(mesh, myValue_);
            return;
        }
        std::string text = customConv_(myValue_);
        if (mesh && mesh->text != text) mesh->text = text;
    }
    // Writes even when the value is unchanged, and with the plain conversion, not the custom one.
    void setValue(const T& v) {
        myValue_ = v;
        TextMeshExt::From(mesh_.get_if(), myValue_);
    }
    // Does not redraw: the converter first applies when Value receives a different value.
    void SetCustomConverter(customConverter conv) { customConv_ = std::move(conv); }

  private:
    engine::Ref<engine::TextMesh> mesh_;
    T myValue_{};
    customConverter customConv_;
};
