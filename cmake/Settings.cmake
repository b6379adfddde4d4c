# Build settings of the game: the save pass phrase and the three web addresses.
set(TAPWAY_HASH_KEY "Tapway runs on tapped turns: keep to the road and jump every gap!"
    CACHE STRING "Save-file pass phrase: exactly 65 printable ASCII characters")
set(TAPWAY_STORE_PAGE_URL "https://tapway.example/store" CACHE STRING "Store page address")
set(TAPWAY_PRIVACY_POLICY_URL "https://tapway.example/privacy" CACHE STRING "Privacy policy address")
set(TAPWAY_TERMS_OF_SERVICE_URL "https://tapway.example/terms" CACHE STRING "Terms of service address")

string(LENGTH "${TAPWAY_HASH_KEY}" _hash_key_length)
if(NOT _hash_key_length EQUAL 65)
  message(FATAL_ERROR "TAPWAY_HASH_KEY must be exactly 65 printable ASCII characters (it has ${_hash_key_length}).")
endif()
if(NOT TAPWAY_HASH_KEY MATCHES "^[ -~]+$")
  message(FATAL_ERROR "TAPWAY_HASH_KEY must hold printable ASCII characters only (space to tilde).")
endif()

# The values reach the code through one generated source, never through the log or a header.
configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildSettings.cpp.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.cpp @ONLY)
