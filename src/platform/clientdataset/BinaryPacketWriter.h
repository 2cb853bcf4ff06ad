#pragma once

class PacketSink;
class TDataSet;

// The binary form of DataPacket.h.
void WriteBinaryPacket(const TDataSet &dataSet, PacketSink &sink);
