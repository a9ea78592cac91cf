#pragma once
// Scrambling of the point-of-sale link file (QVRest.xdl). A running 16-bit state XORs each byte; the
// state advances on the scrambled byte, so decrypting needs nothing but the key.
#include <QByteArray>
#include <QtGlobal>

constexpr quint16 DefaultXdlKey = 47351;
constexpr quint16 DefaultXdlMultiplier = 52845;
constexpr quint16 DefaultXdlAddend = 22719;

// Descrambles S; the result has the length of S.
QByteArray Decrypt(const QByteArray& S, quint16 Key = DefaultXdlKey,
                   quint16 Multiplier = DefaultXdlMultiplier, quint16 Addend = DefaultXdlAddend);

// The inverse of Decrypt with the same constants: what the installer's tools write as QVRest.xdl.
QByteArray Encrypt(const QByteArray& S, quint16 Key = DefaultXdlKey,
                   quint16 Multiplier = DefaultXdlMultiplier, quint16 Addend = DefaultXdlAddend);
