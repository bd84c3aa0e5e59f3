// The source that GoogleTest's precompiled header is made with
// (tests/CMakeLists.txt); it holds nothing of its own.
