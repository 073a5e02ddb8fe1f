#pragma once

namespace vellora {

// Hands out the ids of one library's documents, fonts, pictures, captures, analyses and open
// files: positive, and never the same twice.
class IdSource {
  public:
    int next() { return ++m_last; }

  private:
    int m_last = 0;
};

}  // namespace vellora
