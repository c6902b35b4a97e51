# The program's version strings, block "041103A4" (Japanese, code page 932). The one table for
# both the strings compiled into the program and the Windows version resource. Values are plain
# ASCII so that the resource needs no code page of its own.
set(ORVINET_VERSION_BLOCK "041103A4")
set(ORVINET_VERSION_LANGUAGE "0x0411")
set(ORVINET_VERSION_CODEPAGE "932")
set(ORVINET_VERSION_CompanyName "Orvinet developers")
set(ORVINET_VERSION_FileDescription "Orvinet - JPEG thumbnails and HTML catalogs")
set(ORVINET_VERSION_FileVersion "${PROJECT_VERSION}")
set(ORVINET_VERSION_InternalName "")
set(ORVINET_VERSION_LegalCopyright "(C) 2026 Orvinet developers") # shown after "Copyright "
set(ORVINET_VERSION_LegalTrademarks "")
set(ORVINET_VERSION_OriginalFilename "orvinet")
set(ORVINET_VERSION_ProductName "Orvinet")
set(ORVINET_VERSION_ProductVersion "2.0J")
set(ORVINET_VERSION_Comments "")
