// Searches and comparisons over zero-terminated texts. "Either case" here is
// decided on the bytes alone: two bytes match when they are equal, or when
// the letter side is alphabetic and the two, as signed bytes, differ by 32.
// So an upper-case pattern letter also matches the byte 32 below it even
// when that byte is no letter ('P' matches '0').
#pragma once

#include <windows.h>

class CStrBuf;

// First match of the whole pattern; the text itself for an empty pattern.
const char* FindNoCase(const char* pText, const char* pPattern);
// The text byte is the letter side here. Null for the zero byte.
const char* FindCharNoCase(const char* pText, char ch);
// Last byte equal to ch in [pStart, pEnd), scanning downwards.
const char* FindCharReverse(const char* pStart, const char* pEnd, char ch);
// First exact match that lies wholly within the first n bytes of the text;
// the text itself when the pattern is empty or n is 0.
const char* FindInFirst(const char* pText, const char* pPattern, DWORD n);
const char* FindInFirstNoCase(const char* pText, const char* pPattern, DWORD n);
// First exact match of the first n bytes of the pattern (all of it when
// shorter); the text itself when the pattern is empty or n is 0.
const char* FindPrefix(const char* pText, const char* pPattern, DWORD n);
const char* FindPrefixNoCase(const char* pText, const char* pPattern, DWORD n);

// Byte for byte equal. Fatal guard when the buffer holds no text or the text
// is null.
bool EqualsText(const CStrBuf& buf, const char* pText);
bool EqualsText(const char* pText, const CStrBuf& buf);
// Same length and equal over it, stopping early at a zero byte both hold at
// the same place. Fatal guard when either holds no text.
bool EqualsBuf(const CStrBuf& a, const CStrBuf& b);
