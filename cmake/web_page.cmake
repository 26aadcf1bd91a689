# Writes the page (web/index.html) beside the program it loads, with the sizes of what it loads
# filled in for its progress bar. Run after each link of the web build.
file(SIZE "${OUT}/waterpark.wasm" WASM_BYTES)
set(DATA_BYTES 0)
if(EXISTS "${OUT}/waterpark.data")
  file(SIZE "${OUT}/waterpark.data" DATA_BYTES)
endif()
configure_file("${PAGE}" "${OUT}/index.html" @ONLY)
