# Writes the launcher at install time, when the final prefix is known:
# it starts the installed program in its installed data directory.
# Expects ZENDRILO_SOURCE, ZENDRILO_TARGET, ZENDRILO_BINDIR and ZENDRILO_DATADIR,
# relative to the prefix.
set(bindir "${CMAKE_INSTALL_PREFIX}/${ZENDRILO_BINDIR}")
set(datadir "${CMAKE_INSTALL_PREFIX}/${ZENDRILO_DATADIR}")

# Exec: quote the path and escape what stays special inside the quotes, then
# escape the whole as a desktop file string; Path is a plain string.
set(exec "${bindir}/zendrilo")
string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" ZENDRILO_EXEC "\"${exec}\"")
string(REPLACE "\\" "\\\\" ZENDRILO_PATH "${datadir}/zendrilo")

set(launcher "$ENV{DESTDIR}${datadir}/applications/${ZENDRILO_TARGET}")
configure_file("${ZENDRILO_SOURCE}" "${launcher}" @ONLY)
message(STATUS "Installing: ${launcher}")
# Listed like every other installed file, so that removing what
# install_manifest.txt names removes the launcher too.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${launcher}")
