#pragma once
// The phases of a whole-program transfer, in the order of the relay: the ladder lines,
// the parameter records of each kind and the analog scalings, each with its number of
// frames and the caption of its progress box.
namespace selvan {

struct TransferPhase {
    char kind;            // 'B' line blocks, 'A' analog scalings, else a parameter record kind
    int count;
    int readTextId;
    int writeTextId;
};

constexpr TransferPhase TransferPhases[] = {
    {'B', 50, 2001, 2006}, {'T', 15, 2002, 2007}, {'C', 15, 2003, 2008}, {'G', 15, 2004, 2009},
    {'R', 15, 2005, 2010}, {'H', 15, 2012, 2013}, {'A', 4, 2020, 2021},  {'P', 1, 2014, 2015},
    {'L', 8, 2016, 2017},
};

} // namespace selvan
