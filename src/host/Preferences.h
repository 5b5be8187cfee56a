#pragma once
#include <string_view>

namespace host {

/// The persistent key-value store of integers and floats. Every call takes effect at once
/// for later reads; written values survive the run, also a crash. Main thread only.
class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  /// The stored integer, or `fallback` when the key is absent.
  virtual int GetInt(std::string_view key, int fallback) const = 0;
  /// The stored float, or `fallback` when the key is absent.
  virtual float GetFloat(std::string_view key, float fallback) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  /// Stores `value` under `key` only if it is greater than the integer the store holds there,
  /// compared with what the store holds at this moment, which another copy of the game may
  /// have raised since this one read it; later reads see the larger of the two. A key that is
  /// absent, or holds a float, counts as `floor`, so a value not above it is not stored.
  virtual void RaiseInt(std::string_view key, int value, int floor) = 0;
};

}  // namespace host
