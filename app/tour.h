#pragma once
// The built-in typical visit played by `waterpark tour`.
namespace app {

// The tour's script, in the command set of `run`.
const char* tourScript();

}  // namespace app
