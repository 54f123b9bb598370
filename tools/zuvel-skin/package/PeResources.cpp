#include "PeResources.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <set>

namespace zskin
{

namespace
{

// One resource: its type and name (each an id, or a name when the string is
// not empty), its language, its bytes.
struct RESKEY
{
    std::u16string strName;
    std::uint16_t nId = 0;
    bool operator<(const RESKEY& o) const
    {
        // Names come before ids; each kind in order, as the loader's search needs.
        if (strName.empty() != o.strName.empty())
            return !strName.empty();
        return strName.empty() ? nId < o.nId : strName < o.strName;
    }
    bool operator==(const RESKEY& o) const { return strName == o.strName && nId == o.nId; }
};

struct RESOURCE
{
    RESKEY type, name;
    std::uint16_t nLang = 0;
    std::uint32_t dwCodePage = 0;
    PEBYTES data;
};

template <class T> bool ReadAt(const PEBYTES& b, std::size_t at, T& v)
{
    if (at > b.size() || b.size() - at < sizeof(T))
        return false;
    std::memcpy(&v, b.data() + at, sizeof(T));
    return true;
}

template <class T> void WriteAt(PEBYTES& b, std::size_t at, const T& v)
{
    std::memcpy(b.data() + at, &v, sizeof(T));
}

std::uint32_t AlignUp(std::uint32_t v, std::uint32_t a)
{
    return a ? (v + a - 1) / a * a : v;
}

// The headers a rewrite touches, with where each lies in the file.
struct PEIMAGE
{
    std::size_t ntAt = 0, sectionsAt = 0;
    IMAGE_NT_HEADERS32 nt = {};
    std::vector<IMAGE_SECTION_HEADER> sections;
};

bool ReadImage(const PEBYTES& exe, PEIMAGE& pe, std::string& strError)
{
    IMAGE_DOS_HEADER dos;
    if (!ReadAt(exe, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE ||
        !ReadAt(exe, std::size_t(dos.e_lfanew), pe.nt) || pe.nt.Signature != IMAGE_NT_SIGNATURE)
        return strError = "is no Windows program", false;
    if (pe.nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        return strError = "is no 32-bit Windows program", false;
    pe.ntAt = std::size_t(dos.e_lfanew);
    pe.sectionsAt = pe.ntAt + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                    pe.nt.FileHeader.SizeOfOptionalHeader;
    for (unsigned i = 0; i < pe.nt.FileHeader.NumberOfSections; ++i)
    {
        IMAGE_SECTION_HEADER s;
        if (!ReadAt(exe, pe.sectionsAt + i * sizeof s, s))
            return strError = "has a damaged section table", false;
        pe.sections.push_back(s);
    }
    return true;
}

const IMAGE_DATA_DIRECTORY& Directory(const PEIMAGE& pe, unsigned n)
{
    return pe.nt.OptionalHeader.DataDirectory[n];
}

// The section holding the resources, or -1.
int ResourceSection(const PEIMAGE& pe)
{
    const DWORD rva = Directory(pe, IMAGE_DIRECTORY_ENTRY_RESOURCE).VirtualAddress;
    for (std::size_t i = 0; i < pe.sections.size(); ++i)
        if (rva && pe.sections[i].VirtualAddress == rva)
            return int(i);
    return -1;
}

// The resource tree, read with every offset checked against the section.
class CTreeReader
{
public:
    CTreeReader(const PEBYTES& rsrc, std::uint32_t dwRva) : rsrc(rsrc), dwRva(dwRva) {}

    bool Read(std::vector<RESOURCE>& out) { return Level(0, 0, RESOURCE(), out); }

private:
    bool Key(const IMAGE_RESOURCE_DIRECTORY_ENTRY& e, RESKEY& key)
    {
        if (!(e.Name & 0x80000000))
            return key.nId = std::uint16_t(e.Name), true;
        const std::size_t at = e.Name & 0x7FFFFFFF;
        std::uint16_t n = 0;
        if (!ReadAt(rsrc, at, n) || rsrc.size() - at - 2 < std::size_t(n) * 2)
            return false;
        key.strName.resize(n);
        std::memcpy(&key.strName[0], rsrc.data() + at + 2, std::size_t(n) * 2);
        return !key.strName.empty();
    }

    bool Level(std::size_t at, int nDepth, const RESOURCE& partial, std::vector<RESOURCE>& out)
    {
        IMAGE_RESOURCE_DIRECTORY dir;
        if (nDepth > 2 || !ReadAt(rsrc, at, dir) || !visited.insert(at).second)
            return false;
        const unsigned n = unsigned(dir.NumberOfNamedEntries) + dir.NumberOfIdEntries;
        for (unsigned i = 0; i < n; ++i)
        {
            IMAGE_RESOURCE_DIRECTORY_ENTRY e;
            if (!ReadAt(rsrc, at + sizeof dir + i * sizeof e, e))
                return false;
            RESOURCE r = partial;
            RESKEY key;
            if (!Key(e, key))
                return false;
            if (nDepth == 0)
                r.type = key;
            else if (nDepth == 1)
                r.name = key;
            else
                r.nLang = key.nId;
            const std::size_t to = e.OffsetToData & 0x7FFFFFFF;
            if (e.OffsetToData & 0x80000000)
            {
                if (!Level(to, nDepth + 1, r, out))
                    return false;
                continue;
            }
            IMAGE_RESOURCE_DATA_ENTRY d;
            if (nDepth != 2 || !ReadAt(rsrc, to, d) || d.OffsetToData < dwRva ||
                d.OffsetToData - dwRva > rsrc.size() || rsrc.size() - (d.OffsetToData - dwRva) < d.Size)
                return false;
            const std::size_t from = d.OffsetToData - dwRva;
            r.data.assign(rsrc.begin() + std::ptrdiff_t(from),
                          rsrc.begin() + std::ptrdiff_t(from + d.Size));
            r.dwCodePage = d.CodePage;
            out.push_back(r);
        }
        return true;
    }

    const PEBYTES& rsrc;
    std::uint32_t dwRva;
    std::set<std::size_t> visited;
};

bool ReadResources(const PEBYTES& exe, const PEIMAGE& pe, std::vector<RESOURCE>& out,
                   std::string& strError)
{
    const int n = ResourceSection(pe);
    if (n < 0)
        return strError = "has no resource section", false;
    const IMAGE_SECTION_HEADER& s = pe.sections[std::size_t(n)];
    const std::uint32_t dwSize = std::min<std::uint32_t>(
        Directory(pe, IMAGE_DIRECTORY_ENTRY_RESOURCE).Size ? s.Misc.VirtualSize : 0, s.SizeOfRawData);
    if (s.PointerToRawData > exe.size() || exe.size() - s.PointerToRawData < dwSize)
        return strError = "has a damaged resource section", false;
    const PEBYTES rsrc(exe.begin() + s.PointerToRawData, exe.begin() + s.PointerToRawData + dwSize);
    if (!CTreeReader(rsrc, s.VirtualAddress).Read(out))
        return strError = "has a damaged resource section", false;
    return true;
}

// The resource section's bytes for a tree: the directories, then the data
// entries, then the names, then the data, each blob on an 8-byte boundary.
PEBYTES WriteResources(std::vector<RESOURCE> res, std::uint32_t dwRva)
{
    std::stable_sort(res.begin(), res.end(), [](const RESOURCE& a, const RESOURCE& b)
                     {
                         if (!(a.type == b.type))
                             return a.type < b.type;
                         if (!(a.name == b.name))
                             return a.name < b.name;
                         return a.nLang < b.nLang;
                     });
    // The tree: types, their names, their languages (indices into res).
    std::map<RESKEY, std::map<RESKEY, std::vector<std::size_t>>> tree;
    for (std::size_t i = 0; i < res.size(); ++i)
        tree[res[i].type][res[i].name].push_back(i);

    const std::size_t DIR = sizeof(IMAGE_RESOURCE_DIRECTORY);
    const std::size_t ENTRY = sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY);
    std::size_t dirBytes = DIR + tree.size() * ENTRY;
    for (const auto& t : tree)
    {
        dirBytes += DIR + t.second.size() * ENTRY;
        for (const auto& n : t.second)
            dirBytes += DIR + n.second.size() * ENTRY;
    }
    const std::size_t dataEntriesAt = dirBytes;
    std::size_t namesAt = dataEntriesAt + res.size() * sizeof(IMAGE_RESOURCE_DATA_ENTRY);
    std::map<std::u16string, std::size_t> names;
    std::size_t at = namesAt;
    for (const RESOURCE& r : res)
        for (const RESKEY* k : {&r.type, &r.name})
            if (!k->strName.empty() && names.emplace(k->strName, at).second)
                at += 2 + k->strName.size() * 2;
    std::vector<std::size_t> dataAt;
    for (const RESOURCE& r : res)
    {
        at = AlignUp(std::uint32_t(at), 8);
        dataAt.push_back(at);
        at += r.data.size();
    }
    PEBYTES out(at, 0);

    for (const auto& n : names)
    {
        WriteAt(out, n.second, std::uint16_t(n.first.size()));
        std::memcpy(out.data() + n.second + 2, n.first.data(), n.first.size() * 2);
    }
    for (std::size_t i = 0; i < res.size(); ++i)
    {
        IMAGE_RESOURCE_DATA_ENTRY d = {};
        d.OffsetToData = DWORD(dwRva + dataAt[i]);
        d.Size = DWORD(res[i].data.size());
        d.CodePage = res[i].dwCodePage;
        WriteAt(out, dataEntriesAt + i * sizeof d, d);
        if (!res[i].data.empty())
            std::memcpy(out.data() + dataAt[i], res[i].data.data(), res[i].data.size());
    }

    std::size_t next = 0; // where the next directory goes
    auto directory = [&](std::size_t nNamed, std::size_t nIds)
    {
        IMAGE_RESOURCE_DIRECTORY dir = {};
        dir.NumberOfNamedEntries = WORD(nNamed);
        dir.NumberOfIdEntries = WORD(nIds);
        const std::size_t dirAt = next;
        WriteAt(out, dirAt, dir);
        next += DIR + (nNamed + nIds) * ENTRY;
        return dirAt;
    };
    auto entry = [&](std::size_t dirAt, std::size_t i, const RESKEY& k, DWORD dwTo)
    {
        IMAGE_RESOURCE_DIRECTORY_ENTRY e = {};
        e.Name = k.strName.empty() ? k.nId : DWORD(0x80000000 | names[k.strName]);
        e.OffsetToData = dwTo;
        WriteAt(out, dirAt + DIR + i * ENTRY, e);
    };
    auto named = [](const auto& m)
    {
        return std::size_t(std::count_if(m.begin(), m.end(), [](const auto& kv)
                                         { return !kv.first.strName.empty(); }));
    };
    // Breadth first: the root, every type's directory, every name's.
    const std::size_t root = directory(named(tree), tree.size() - named(tree));
    std::vector<std::size_t> typeDirs;
    std::size_t i = 0;
    for (const auto& t : tree)
    {
        const std::size_t d = directory(named(t.second), t.second.size() - named(t.second));
        entry(root, i++, t.first, DWORD(0x80000000 | d));
        typeDirs.push_back(d);
    }
    i = 0;
    for (const auto& t : tree)
    {
        std::size_t j = 0;
        for (const auto& n : t.second)
        {
            const std::size_t d = directory(0, n.second.size());
            entry(typeDirs[i], j++, n.first, DWORD(0x80000000 | d));
            std::size_t k = 0;
            for (std::size_t r : n.second)
            {
                RESKEY lang;
                lang.nId = res[r].nLang;
                entry(d, k++, lang, DWORD(dataEntriesAt + r * sizeof(IMAGE_RESOURCE_DATA_ENTRY)));
            }
        }
        ++i;
    }
    return out;
}

// The image's sum, as the loader computes it for the header's CheckSum.
std::uint32_t CheckSum(const PEBYTES& b, std::size_t checkSumAt)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < b.size(); i += 2)
    {
        if (i == checkSumAt || i == checkSumAt + 2)
            continue;
        const std::uint32_t w = b[i] | (i + 1 < b.size() ? std::uint32_t(b[i + 1]) << 8 : 0);
        sum += w;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return std::uint32_t(sum + b.size());
}

// exe with its resource section's bytes replaced by rsrc. Only sections of
// base relocations may follow it: they move on as a whole.
bool Relayout(const PEBYTES& exe, PEIMAGE pe, int nRsrc, const PEBYTES& rsrc, PEBYTES& out,
              std::string& strError)
{
    IMAGE_OPTIONAL_HEADER32& opt = pe.nt.OptionalHeader;
    IMAGE_SECTION_HEADER& r = pe.sections[std::size_t(nRsrc)];
    const std::uint32_t fileAlign = opt.FileAlignment, secAlign = opt.SectionAlignment;
    if (Directory(pe, IMAGE_DIRECTORY_ENTRY_SECURITY).Size)
        return strError = "is signed; a signature cannot survive a new icon", false;
    std::size_t end = 0;
    for (const IMAGE_SECTION_HEADER& s : pe.sections)
        end = std::max<std::size_t>(end, std::size_t(s.PointerToRawData) + s.SizeOfRawData);
    if (end != exe.size())
        return strError = "carries data after its sections (is it a character already?)", false;
    const DWORD relocRva = Directory(pe, IMAGE_DIRECTORY_ENTRY_BASERELOC).VirtualAddress;
    for (std::size_t i = std::size_t(nRsrc) + 1; i < pe.sections.size(); ++i)
        if (pe.sections[i].VirtualAddress != relocRva)
            return strError = "has sections after its resources that its code may address, so "
                              "its resources cannot grow",
                   false;

    const std::uint32_t dwOldRaw = r.SizeOfRawData;
    const std::uint32_t dwRaw = AlignUp(std::uint32_t(rsrc.size()), fileAlign);
    const std::uint32_t dwFileDelta = dwRaw - std::min(dwRaw, dwOldRaw);
    std::uint32_t dwNextRva = AlignUp(r.VirtualAddress + std::uint32_t(rsrc.size()), secAlign);
    std::uint32_t dwNextRaw = r.PointerToRawData + dwRaw;
    r.Misc.VirtualSize = DWORD(rsrc.size());
    r.SizeOfRawData = dwRaw;

    out.assign(exe.begin(), exe.begin() + r.PointerToRawData);
    out.insert(out.end(), rsrc.begin(), rsrc.end());
    out.resize(dwNextRaw, 0);
    for (std::size_t i = std::size_t(nRsrc) + 1; i < pe.sections.size(); ++i)
    {
        IMAGE_SECTION_HEADER& s = pe.sections[i];
        const std::uint32_t dwRvaDelta = dwNextRva - s.VirtualAddress;
        out.insert(out.end(), exe.begin() + s.PointerToRawData,
                   exe.begin() + s.PointerToRawData + s.SizeOfRawData);
        for (IMAGE_DATA_DIRECTORY& d : opt.DataDirectory)
            if (d.VirtualAddress >= s.VirtualAddress &&
                d.VirtualAddress < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
                d.VirtualAddress += dwRvaDelta;
        s.VirtualAddress = dwNextRva;
        s.PointerToRawData = dwNextRaw;
        dwNextRaw += s.SizeOfRawData;
        dwNextRva = AlignUp(s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData), secAlign);
    }
    opt.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE].Size = DWORD(rsrc.size());
    opt.SizeOfImage = dwNextRva;
    opt.SizeOfInitializedData += dwFileDelta;
    opt.CheckSum = 0;
    WriteAt(out, pe.ntAt, pe.nt);
    for (std::size_t i = 0; i < pe.sections.size(); ++i)
        WriteAt(out, pe.sectionsAt + i * sizeof(IMAGE_SECTION_HEADER), pe.sections[i]);
    const std::size_t checkSumAt =
        pe.ntAt + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + offsetof(IMAGE_OPTIONAL_HEADER32, CheckSum);
    WriteAt(out, checkSumAt, CheckSum(out, checkSumAt));
    return true;
}

// The icon group's directory: a 6-byte header, then 14 bytes per image.
#pragma pack(push, 2)
struct GRPICONDIRENTRY
{
    BYTE bWidth, bHeight, bColorCount, bReserved;
    WORD wPlanes, wBitCount;
    DWORD dwBytesInRes;
    WORD nId;
};
struct GRPICONDIR
{
    WORD idReserved, idType, idCount;
};
#pragma pack(pop)
static_assert(sizeof(GRPICONDIRENTRY) == 14 && sizeof(GRPICONDIR) == 6, "the group's layout");

std::vector<GRPICONDIRENTRY> GroupEntries(const PEBYTES& group)
{
    std::vector<GRPICONDIRENTRY> entries;
    GRPICONDIR dir;
    if (!ReadAt(group, 0, dir))
        return entries;
    for (unsigned i = 0; i < dir.idCount; ++i)
    {
        GRPICONDIRENTRY e;
        if (!ReadAt(group, sizeof dir + i * sizeof e, e))
            break;
        entries.push_back(e);
    }
    return entries;
}

bool IsGroup(const RESOURCE& r, std::uint16_t nGroup)
{
    return r.type.strName.empty() && r.type.nId == 14 /* RT_GROUP_ICON */ &&
           r.name.strName.empty() && r.name.nId == nGroup;
}

bool IsIcon(const RESOURCE& r)
{
    return r.type.strName.empty() && r.type.nId == 3 /* RT_ICON */ && r.name.strName.empty();
}

} // namespace

bool ReadIconGroup(const PEBYTES& exe, std::uint16_t nGroup, std::vector<ICONIMAGE>& images,
                   std::string& strError)
{
    PEIMAGE pe;
    std::vector<RESOURCE> res;
    if (!ReadImage(exe, pe, strError) || !ReadResources(exe, pe, res, strError))
        return false;
    const auto group = std::find_if(res.begin(), res.end(),
                                    [&](const RESOURCE& r) { return IsGroup(r, nGroup); });
    if (group == res.end())
        return strError = "has no icon group " + std::to_string(nGroup), false;
    images.clear();
    for (const GRPICONDIRENTRY& e : GroupEntries(group->data))
    {
        ICONIMAGE image;
        image.nWidth = e.bWidth ? e.bWidth : 256;
        image.nHeight = e.bHeight ? e.bHeight : 256;
        image.nBits = e.wBitCount;
        for (const RESOURCE& r : res)
            if (IsIcon(r) && r.name.nId == e.nId)
                image.data = r.data;
        images.push_back(image);
    }
    return true;
}

bool ReplaceIconGroup(const PEBYTES& exe, std::uint16_t nGroup,
                      const std::vector<ICONIMAGE>& images, PEBYTES& out, std::string& strError)
{
    PEIMAGE pe;
    std::vector<RESOURCE> res;
    if (!ReadImage(exe, pe, strError) || !ReadResources(exe, pe, res, strError))
        return false;

    // The old group's language and icons; icons another group shows stay.
    std::uint16_t nLang = 0x0409;
    std::set<std::uint16_t> dropped, kept;
    for (const RESOURCE& r : res)
        if (r.type.strName.empty() && r.type.nId == 14)
            for (const GRPICONDIRENTRY& e : GroupEntries(r.data))
                (IsGroup(r, nGroup) ? dropped : kept).insert(e.nId);
    for (const RESOURCE& r : res)
        if (IsGroup(r, nGroup))
            nLang = r.nLang;
    res.erase(std::remove_if(res.begin(), res.end(),
                             [&](const RESOURCE& r)
                             {
                                 return IsGroup(r, nGroup) ||
                                        (IsIcon(r) && dropped.count(r.name.nId) &&
                                         !kept.count(r.name.nId));
                             }),
              res.end());

    std::set<std::uint16_t> used;
    for (const RESOURCE& r : res)
        if (IsIcon(r))
            used.insert(r.name.nId);
    RESOURCE group;
    group.type.nId = 14;
    group.name.nId = nGroup;
    group.nLang = nLang;
    GRPICONDIR dir = {0, 1, WORD(images.size())};
    group.data.resize(sizeof dir + images.size() * sizeof(GRPICONDIRENTRY));
    WriteAt(group.data, 0, dir);
    std::uint16_t nId = 1;
    for (std::size_t i = 0; i < images.size(); ++i)
    {
        while (used.count(nId))
            ++nId;
        used.insert(nId);
        RESOURCE icon;
        icon.type.nId = 3;
        icon.name.nId = nId;
        icon.nLang = nLang;
        icon.data = images[i].data;
        res.push_back(icon);
        GRPICONDIRENTRY e = {};
        e.bWidth = BYTE(images[i].nWidth >= 256 ? 0 : images[i].nWidth);
        e.bHeight = BYTE(images[i].nHeight >= 256 ? 0 : images[i].nHeight);
        e.wPlanes = 1;
        e.wBitCount = WORD(images[i].nBits);
        e.dwBytesInRes = DWORD(images[i].data.size());
        e.nId = nId;
        WriteAt(group.data, sizeof dir + i * sizeof e, e);
    }
    res.push_back(group);

    const int nRsrc = ResourceSection(pe);
    const PEBYTES rsrc = WriteResources(res, pe.sections[std::size_t(nRsrc)].VirtualAddress);
    return Relayout(exe, pe, nRsrc, rsrc, out, strError);
}

} // namespace zskin
