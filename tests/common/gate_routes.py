"""The routes each gate guards: regular expressions that match a whole
function name as the objects call it (C++ names demangled, without the
__imp_ of an import). A family names every route to what its gate guards
that the platform offers: the system's functions, A and W forms alike, the
C runtime's and the C++ library's, and the COM classes reached through a
symbol of the program's link or whose identifier an object holds (a CLSID
or IID: __uuidof and IID_PPV_ARGS leave the bytes, not a symbol)."""

# Every request of the lobby to a server: WinInet, WinHTTP, urlmon's
# downloads and monikers, Windows Sockets and the name service.
NETWORK = [
    # WinInet.
    r"Internet[A-Za-z0-9]+",
    r"Http(OpenRequest|SendRequest|QueryInfo|AddRequestHeaders|EndRequest|WebSocket)[A-Za-z]*",
    r"Ftp[A-Za-z]+", r"Gopher[A-Za-z]+",
    # WinHTTP.
    r"WinHttp[A-Za-z0-9]+",
    # urlmon's downloads and streams, and the monikers that bind an address:
    # a display name or a URL moniker, bound by OLE or urlmon.
    r"URLDownload[A-Za-z]+", r"URLOpen[A-Za-z]+", r"CreateURLMoniker[A-Za-z0-9]*",
    r"CreateAsyncBindCtx[A-Za-z]*", r"MkParseDisplayName(Ex)?", r"BindMoniker", r"CoGetObject",
    # Other fetchers of an address: a certificate's URL, the background
    # transfer service and the XML request objects.
    r"CryptRetrieveObjectByUrl[AW]", r"(CLSID|IID)_(IBackgroundCopyManager|BackgroundCopyManager[0-9_]*)",
    r"(CLSID|IID)_(?i:I?XMLHTTP(Request[0-9]*)?[0-9_]*|I?ServerXMLHTTP(Request[0-9]*)?[0-9_]*|I?WinHttpRequest)",
    # MSXML's documents, whose load takes an address.
    r"(CLSID|IID)_(I?XMLDOMDocument[0-9]*|(FreeThreaded)?DOMDocument[0-9]*)",
    # Windows Sockets, its Microsoft extensions and the name service.
    r"WSA[A-Za-z0-9]+", r"__WSAFDIsSet",
    r"socket|connect|send|sendto|recv|recvfrom|select|closesocket|ioctlsocket|setsockopt|getsockopt",
    r"bind|listen|accept|shutdown|getpeername|getsockname",
    r"AcceptEx|GetAcceptExSockaddrs|TransmitFile|TransmitPackets",
    r"gethostbyname|gethostbyaddr|gethostname|GetHostName[AW]",
    r"getaddrinfo|freeaddrinfo|GetAddrInfo[A-Za-z]*|FreeAddrInfo[A-Za-z]*|SetAddrInfoEx[AW]",
    r"getnameinfo|GetNameInfo[AW]",
    r"getservbyname|getservbyport|getprotobyname|getprotobynumber",
    r"inet_addr|inet_ntoa|inet_pton|inet_ntop|InetPton[AW]|InetNtop[AW]",
    r"htons|htonl|ntohs|ntohl|htonll|ntohll|htond|ntohd|htonf|ntohf",
    r"Dns(Query|ModifyRecordsInSet|ReplaceRecordSet|Service(Browse|Resolve|Register)|StartMulticastQuery)[A-Za-z0-9_]*",
    # Packets sent by the IP helper.
    r"Icmp6?(SendEcho[A-Za-z0-9]*|CreateFile)", r"SendARP",
]

# What changes a file or folder, or opens one in a way that can: creates,
# writes through a name, moves, deletes, links, or changes attributes.
FILE_CHANGES = [
    # The system's.
    r"(Delete|Copy|Move|Replace)File[A-Za-z0-9]*",
    r"CreateFile[AW2]?|CreateFileTransacted[AW]|OpenFile|OpenFileById|ReOpenFile|_lcreat|_lopen",
    r"(Create|Remove)Directory[A-Za-z]*|(Create|Delete)VolumeMountPoint[AW]?|SetVolumeMountPoint[AW]",
    r"CreateHardLink[A-Za-z]*|CreateSymbolicLink[A-Za-z]*|DefineDosDevice[AW]?",
    r"SetFileAttributes[A-Za-z]*|SetFileInformationByHandle|SetFileShortName[AW]|(Encrypt|Decrypt)File[AW]",
    r"GetTempFileName[AW]",
    r"Write(Private)?Profile(String|Section|Struct)[AW]",
    r"DeviceIoControl",
    r"(Nt|Zw)(CreateFile|OpenFile|DeleteFile|SetInformationFile|FsControlFile)",
    # The shell's, setup's and the other system libraries'.
    r"SHFileOperation[AW]|SHCreateDirectory(Ex)?[AW]?|SHPathPrepareForWrite[AW]|SHEmptyRecycleBin[AW]",
    r"SHCreateStreamOnFile(Ex|[AW])?|MakeSureDirectoryPathExists",
    r"(CLSID|IID)_I?FileOperation",
    # IPersistFile::Save writes a file (a shell link's, among others); the
    # interface is guarded whole, its Load with it.
    r"IID_IPersistFile",
    # The shell's folder lookups create the folder on request (CSIDL_FLAG_CREATE,
    # KF_FLAG_CREATE, fCreate): the flag is an argument, so each call counts.
    r"SHGetFolderPath(AndSubDir)?[AW]|SHGetSpecialFolderPath[AW]|SHGetFolderLocation|SHGetKnownFolder(Path|IDList)",
    r"Setup(DecompressOrCopyFile|InstallFile(Ex)?|CommitFileQueue|InstallFromInfSection|CopyOEMInf)[AW]?",
    r"LZOpenFile[AW]|LZCopy|CopyLZFile",
    r"URLDownloadToFile[AW]|URLDownloadToCacheFile[AW]|FtpGetFile[AW]",
    r"StgCreateDocfile(OnILockBytes)?|StgCreateStorageEx|StgOpenStorage(Ex|OnILockBytes)?",
    # The C runtime's.
    r"_w?open|open|open64|_w?sopen(_s)?|_w?sopen_dispatch",
    r"_w?fopen(_s)?|fopen(_s)?|fopen64|_w?fsopen|_w?freopen(_s)?|freopen(_s)?|freopen64",
    r"_w?creat|creat|_w?unlink|unlink|_w?remove|remove|_w?rename|rename",
    r"_w?mkdir|mkdir|_w?rmdir|rmdir|_w?chmod|chmod|_w?utime(32|64)?|utime|truncate|truncate64",
    r"tmpfile(_s)?|_w?tmpfile|mkstemp|_mkstemp",
    # The C++ library's: file streams (a stream's mode is chosen when it
    # runs, so an input stream counts too) and the file system library.
    r"std::basic_(i|o)?fstream<.*", r"std::basic_filebuf<.*>::open\(.*", r"std::__basic_file<.*>::(sys_)?open\(.*",
    r"std::(experimental::)?filesystem::(v1::)?(__cxx11::)?"
    r"(remove|remove_all|rename|copy|copy_file|copy_symlink|create_directory|create_directories"
    r"|create_directory_symlink|create_hard_link|create_symlink|permissions|resize_file)\(.*",
    r"std::(experimental::)?filesystem::(v1::)?(__cxx11::)?last_write_time\([^,]*, std::chrono::.*",
    # The lobby's folder maker and TinyXML's save, which write through a name.
    r"CreateDirectories\(.*", r"TiXmlDocument::SaveFile\((char const\*)?\)( const)?",
]

# What reads an address: the platform's URL readers read some forms apart
# from ours, so one reader of addresses serves the whole suite.
ADDRESS_READERS = [
    r"InternetCrackUrl[AW]?|InternetCombineUrl[AW]?|InternetCanonicalizeUrl[AW]?|InternetCreateUrl[AW]?",
    r"WinHttpCrackUrl|WinHttpCreateUrl",
    r"Url(?!Mk)[A-Z][A-Za-z]*", r"ParseURL[AW]?", r"PathIsURL[AW]|PathCreateFromUrl[AW]?(Alloc)?",
    r"CoInternet(ParseUrl|ParseIUri|CombineUrl(Ex)?|CombineIUri|CompareUrl|GetSecurityUrl(Ex)?|QueryInfo)",
    r"CreateUri(WithFragment)?|CreateIUriBuilder|CreateURLMoniker[A-Za-z0-9]*|MkParseDisplayName(Ex)?",
]

# What takes the host out of an address's reading: a host alone names no
# server (another port or scheme of it is another site), so a check judges
# the whole origin (OriginOf) and only a request's connect takes the host.
ADDRESS_HOSTS = [
    r"ConnectHost(\[abi:cxx11\])?\(stHttpAddress const&\)", r"ReadUrlAuthority(\[abi:cxx11\])?\(.*",
]

# What opens a box or modal dialog with a loop of the system's own: the
# framework opens them after the input a handler's wait held.
MODAL_BOXES = [
    r"MessageBox(Ex|Indirect|Timeout)?[AW]", r"DialogBox(Indirect)?Param[AW]",
]

# What decodes a picture from its bytes: the system's decoders read where a
# file's header tells them and fill what a cut file lacks with pixels of
# their own, so one reader judges a picture's bytes before any of them.
PICTURE_DECODERS = [
    r"OleLoadPicture(Ex|Path|File|FileEx)?",
    r"Gdip(CreateBitmapFrom(File|Stream)(ICM)?|LoadImageFrom(File|Stream)(ICM)?)",
    r"(CLSID|IID)_I?WIC[A-Za-z0-9]*(ImagingFactory|Decoder)[0-9]*",
]

FAMILIES = {
    "network": NETWORK,
    "file-changes": FILE_CHANGES,
    "address-readers": ADDRESS_READERS,
    "address-hosts": ADDRESS_HOSTS,
    "modal-boxes": MODAL_BOXES,
    "picture-decoders": PICTURE_DECODERS,
}

# The class and interface identifiers of guarded COM services that no
# library of the toolchain holds, each as the system registers it: MSXML's
# documents and request objects after its first version, and WinHTTP's
# request object.
IDENTIFIERS = [
    ("CLSID_DOMDocument", "F6D90F11-9C73-11D3-B32E-00C04F990BB4"),
    ("CLSID_DOMDocument26", "F5078F1B-C551-11D3-89B9-0000F81FE221"),
    ("CLSID_DOMDocument30", "F5078F32-C551-11D3-89B9-0000F81FE221"),
    ("CLSID_DOMDocument40", "88D969C0-F192-11D4-A65F-0040963251E5"),
    ("CLSID_DOMDocument60", "88D96A05-F192-11D4-A65F-0040963251E5"),
    ("CLSID_FreeThreadedDOMDocument", "F6D90F12-9C73-11D3-B32E-00C04F990BB4"),
    ("CLSID_FreeThreadedDOMDocument26", "F5078F1C-C551-11D3-89B9-0000F81FE221"),
    ("CLSID_FreeThreadedDOMDocument30", "F5078F33-C551-11D3-89B9-0000F81FE221"),
    ("CLSID_FreeThreadedDOMDocument40", "88D969C1-F192-11D4-A65F-0040963251E5"),
    ("CLSID_FreeThreadedDOMDocument60", "88D96A06-F192-11D4-A65F-0040963251E5"),
    ("CLSID_XMLHTTP", "F6D90F16-9C73-11D3-B32E-00C04F990BB4"),
    ("CLSID_XMLHTTP26", "F5078F1E-C551-11D3-89B9-0000F81FE221"),
    ("CLSID_XMLHTTP30", "F5078F35-C551-11D3-89B9-0000F81FE221"),
    ("CLSID_XMLHTTP40", "88D969C5-F192-11D4-A65F-0040963251E5"),
    ("CLSID_XMLHTTP60", "88D96A0A-F192-11D4-A65F-0040963251E5"),
    ("CLSID_ServerXMLHTTP", "AFBA6B42-5692-48EA-8141-DC517DCF0EF1"),
    ("CLSID_ServerXMLHTTP30", "AFB40FFD-B609-40A3-9828-F88BBE11E4E3"),
    ("CLSID_ServerXMLHTTP40", "88D969C6-F192-11D4-A65F-0040963251E5"),
    ("CLSID_ServerXMLHTTP60", "88D96A0B-F192-11D4-A65F-0040963251E5"),
    ("CLSID_WinHttpRequest", "2087C2F4-2CEF-4953-A8AB-66779B670495"),
    ("IID_IXMLDOMDocument2", "2933BF95-7B36-11D2-B20E-00C04F983E60"),
    ("IID_IXMLDOMDocument3", "2933BF96-7B36-11D2-B20E-00C04F983E60"),
    ("IID_IXMLHTTPRequest", "ED8C108D-4349-11D2-91A4-00C04F7969E8"),
    ("IID_IServerXMLHTTPRequest", "2E9196BF-13BA-4DD4-91CA-6C571F281495"),
    ("IID_IServerXMLHTTPRequest2", "2E01311B-C322-4B0A-BD77-B90CFDC8DCE7"),
    ("IID_IWinHttpRequest", "016FE2EC-B2C8-45F8-B23B-39E53A75396B"),
]

# Functions that find another function by its name: an object that calls
# one and holds a guarded function's name calls that function.
LOOKUPS = r"GetProcAddress|LdrGetProcedureAddress(Ex|ForCaller)?"

# The read-only form of a guarded function that an allowance may name a
# wrapper of, as a list: each argument that decides what the call may do
# (by position, from 1), its kind, and the values it may take. A wrapper
# writes each of them as a constant of its own on a straight way to the
# call, never a value it was given; a value outside the list fails, so a
# flag nobody listed (delete on close, a mode letter of the C runtime's)
# cannot slip through.
WORD, POINTER, TEXT = "word", "pointer", "text"

GENERIC_READ, GENERIC_EXECUTE, SYNCHRONIZE, READ_CONTROL = 0x80000000, 0x20000000, 0x00100000, 0x00020000
FILE_READ_DATA, FILE_READ_EA, FILE_EXECUTE, FILE_READ_ATTRIBUTES = 0x1, 0x8, 0x20, 0x80
READ_ACCESS = (GENERIC_READ | GENERIC_EXECUTE | SYNCHRONIZE | READ_CONTROL
               | FILE_READ_DATA | FILE_READ_EA | FILE_EXECUTE | FILE_READ_ATTRIBUTES)
# What others may do with the file while it is open: nothing of ours.
FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_DELETE = 0x1, 0x2, 0x4
OPEN_EXISTING = 3
# Hints on how the file is read; the attributes matter only to a file made.
FILE_ATTRIBUTE_NORMAL, FILE_FLAG_SEQUENTIAL_SCAN, FILE_FLAG_RANDOM_ACCESS = 0x80, 0x08000000, 0x10000000
READ_FLAGS = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_RANDOM_ACCESS
# STGM_READ (no bit at all) with one of the sharing modes.
STGM_READ = 0x0
STGM_SHARES = (0x0, 0x10, 0x20, 0x30, 0x40)


def within(bits):
    """Any combination of the listed bits, and no other."""
    return lambda value: value & ~bits == 0


def one_of(*values):
    return lambda value: value in values


NULL = one_of(0)

READ_ONLY_FORMS = {
    "CreateFileW": [
        (2, "access", WORD, within(READ_ACCESS)),
        (3, "share mode", WORD, within(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)),
        (4, "security attributes", POINTER, NULL),
        (5, "disposition", WORD, one_of(OPEN_EXISTING)),
        (6, "flags and attributes", WORD, within(READ_FLAGS)),
        (7, "template", POINTER, NULL),
    ],
    "StgOpenStorageOnILockBytes": [
        (2, "priority storage", POINTER, NULL),
        (3, "mode", WORD, one_of(*(STGM_READ | share for share in STGM_SHARES))),
        # Elements named here are emptied.
        (4, "excluded elements", POINTER, NULL),
        (5, "reserved", WORD, one_of(0)),
    ],
    # The mode is a text: a constant of the object's own read-only data.
    "fopen": [(2, "mode", TEXT, one_of("r", "rb"))],
}
