# The settings file parser and the Base64 decoder of the account keys.
zrv_add_fuzz(fuzz_settings_ini ${CMAKE_CURRENT_LIST_DIR}/settings_ini.cpp)
zrv_add_fuzz(fuzz_settings_base64 ${CMAKE_CURRENT_LIST_DIR}/settings_base64.cpp)
