#pragma once
// A linked GL program built from one source text per stage. The same text
// serves desktop GL 3.3 and GL ES 3.0: the version line (and ES precision
// statements) are put in front for the context in use. Needs a current GL
// context for its whole life.
#include <string>
#include <unordered_map>

namespace orvo {

class ShaderProgram {
public:
    // Compiles and links; on failure returns false with the driver's log.
    bool Build(const std::string& name, const std::string& vertexBody, const std::string& fragmentBody,
               std::string& error);
    ~ShaderProgram();

    void Use() const;
    unsigned id() const { return program_; }
    // -1 when the program has no such active uniform.
    int Uniform(const char* name);

    // The prologue for the current context ("#version 330 core" or
    // "#version 300 es" with precision statements).
    static std::string Prologue();

private:
    unsigned program_ = 0;
    std::string name_;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace orvo
