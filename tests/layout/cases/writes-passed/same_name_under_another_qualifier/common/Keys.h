/*
 * An integer key code kept under the Keys namespace.
 */
#pragma once
namespace Keys {
constexpr int kDelete = 0x2E;
}
