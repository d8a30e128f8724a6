#pragma once
// Whether a file is a password-protected Word document of the XML formats: Word and other tools
// wrap the encrypted package in an OLE compound file, as a stream named "EncryptedPackage".
// Told from the file's own directory, whatever tool encrypted it and whether or not the office
// can read its kind of encryption.

#include <istream>

namespace wordserver::docx {

// False for anything that is no compound file or cannot be read as one.
bool isEncryptedPackage(std::istream& file);

}  // namespace wordserver::docx
