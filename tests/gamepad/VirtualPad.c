// The tests' virtual game pad: a HID minidriver for a root-enumerated device, which the system's
// HID class driver carries to programs as a real pad. Each device takes its report descriptor,
// vendor and product from its device key (ReportDescriptor, VendorID, ProductID), which the
// installer writes: a test plugs in the pad of any maker. A test feeds it through an output
// report that the descriptor adds (HidD_SetOutputReport), whose data becomes the pad's next
// input report as it stands, report number and all.
// Built for the kernel with MinGW-w64's ddk headers; its declarations of the HID minidriver
// interface follow Microsoft's documentation (hidport.h is not among MinGW-w64's headers).
#include <ntddk.h>

#define HID_CTL(id) CTL_CODE(FILE_DEVICE_KEYBOARD, (id), METHOD_NEITHER, FILE_ANY_ACCESS)
#define HID_IN_CTL(id) CTL_CODE(FILE_DEVICE_KEYBOARD, (id), METHOD_IN_DIRECT, FILE_ANY_ACCESS)
#define IOCTL_GET_DEVICE_DESCRIPTOR HID_CTL(0)
#define IOCTL_GET_REPORT_DESCRIPTOR HID_CTL(1)
#define IOCTL_READ_REPORT HID_CTL(2)
#define IOCTL_WRITE_REPORT HID_CTL(3)
#define IOCTL_GET_STRING HID_CTL(4)
#define IOCTL_GET_DEVICE_ATTRIBUTES HID_CTL(9)
#define IOCTL_SET_OUTPUT_REPORT HID_IN_CTL(101)

typedef struct {
    ULONG Revision;
    PDRIVER_OBJECT DriverObject;
    PUNICODE_STRING RegistryPath;
    ULONG DeviceExtensionSize;
    BOOLEAN DevicesArePolled;
    UCHAR Reserved[3];
} MINIDRIVER_REGISTRATION;

typedef struct {
    PDEVICE_OBJECT PhysicalDeviceObject;
    PDEVICE_OBJECT NextDeviceObject;
    PVOID MiniDeviceExtension;
} HIDCLASS_EXTENSION;

#pragma pack(push, 1)
typedef struct {
    UCHAR bLength, bDescriptorType;
    USHORT bcdHID;
    UCHAR bCountry, bNumDescriptors;
    UCHAR bReportType;
    USHORT wReportLength;
} HID_DESC;
#pragma pack(pop)

typedef struct {
    ULONG Size;
    USHORT VendorID, ProductID, VersionNumber;
    USHORT Reserved[11];
} HID_ATTRIBUTES;

typedef struct {
    PUCHAR reportBuffer;
    ULONG reportBufferLen;
    UCHAR reportId;
} XFER_PACKET;

NTSTATUS NTAPI HidRegisterMinidriver(MINIDRIVER_REGISTRATION*);

enum { kMaxDescriptor = 1024, kMaxReport = 80, kQueued = 64 };

// The reports fed and not yet read, oldest first, and the class driver's read waiting for one.
typedef struct {
    UCHAR bytes[kMaxReport];
    ULONG size;
} REPORT;

// What the device is, from its key, then the reports fed and not yet read, oldest first, and the
// class driver's read waiting for one.
typedef struct {
    UCHAR descriptor[kMaxDescriptor];
    ULONG descriptorSize;
    USHORT vendor, product;
    KSPIN_LOCK lock;
    PIRP pendingRead;
    REPORT queue[kQueued];
    ULONG first, count;
} PAD;

static PAD* PadOf(PDEVICE_OBJECT device)
{
    return ((HIDCLASS_EXTENSION*)device->DeviceExtension)->MiniDeviceExtension;
}

static NTSTATUS Complete(PIRP irp, NTSTATUS status)
{
    irp->IoStatus.Status = status;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

// A value of the device's key, into data; its size, or 0 where it has none that fits.
static ULONG QueryValue(HANDLE key, const WCHAR* name, void* data, ULONG size)
{
    UNICODE_STRING valueName;
    RtlInitUnicodeString(&valueName, name);
    UCHAR buffer[sizeof(KEY_VALUE_PARTIAL_INFORMATION) + kMaxDescriptor];
    ULONG length = 0;
    if (!NT_SUCCESS(ZwQueryValueKey(key, &valueName, KeyValuePartialInformation, buffer, sizeof(buffer), &length)))
        return 0;
    const KEY_VALUE_PARTIAL_INFORMATION* value = (const KEY_VALUE_PARTIAL_INFORMATION*)buffer;
    if (value->DataLength > size)
        return 0;
    RtlCopyMemory(data, value->Data, value->DataLength);
    return value->DataLength;
}

static NTSTATUS ReadDeviceKey(PDEVICE_OBJECT physical, PAD* pad)
{
    HANDLE key;
    NTSTATUS status = IoOpenDeviceRegistryKey(physical, PLUGPLAY_REGKEY_DEVICE, KEY_READ, &key);
    if (!NT_SUCCESS(status))
        return status;
    ULONG vendor = 0, product = 0;
    pad->descriptorSize = QueryValue(key, L"ReportDescriptor", pad->descriptor, sizeof(pad->descriptor));
    QueryValue(key, L"VendorID", &vendor, sizeof(vendor));
    QueryValue(key, L"ProductID", &product, sizeof(product));
    ZwClose(key);
    pad->vendor = (USHORT)vendor;
    pad->product = (USHORT)product;
    return pad->descriptorSize ? STATUS_SUCCESS : STATUS_DEVICE_CONFIGURATION_ERROR;
}

static NTSTATUS CompleteWith(PIRP irp, const void* data, ULONG size)
{
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    if (stack->Parameters.DeviceIoControl.OutputBufferLength < size)
        return Complete(irp, STATUS_BUFFER_TOO_SMALL);
    RtlCopyMemory(irp->UserBuffer, data, size);
    irp->IoStatus.Information = size;
    return Complete(irp, STATUS_SUCCESS);
}

// The read waiting for a report, unless it is being cancelled; called under the pad's lock.
static PIRP TakePendingRead(PAD* pad)
{
    PIRP read = pad->pendingRead;
    pad->pendingRead = NULL;
    return read && IoSetCancelRoutine(read, NULL) ? read : NULL;
}

// The class driver cancels its waiting read when the device goes.
static void NTAPI CancelRead(PDEVICE_OBJECT device, PIRP irp)
{
    PAD* pad = PadOf(device);
    IoReleaseCancelSpinLock(irp->CancelIrql);
    KIRQL irql;
    KeAcquireSpinLock(&pad->lock, &irql);
    if (pad->pendingRead == irp)
        pad->pendingRead = NULL;
    KeReleaseSpinLock(&pad->lock, irql);
    Complete(irp, STATUS_CANCELLED);
}

static NTSTATUS NTAPI Pnp(PDEVICE_OBJECT device, PIRP irp)
{
    HIDCLASS_EXTENSION* ext = device->DeviceExtension;
    PAD* pad = ext->MiniDeviceExtension;
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    if (stack->MinorFunction == IRP_MN_START_DEVICE) {
        KeInitializeSpinLock(&pad->lock);
        pad->pendingRead = NULL;
        pad->first = pad->count = 0;
        const NTSTATUS status = ReadDeviceKey(ext->PhysicalDeviceObject, pad);
        if (!NT_SUCCESS(status))
            return Complete(irp, status);
    } else if (stack->MinorFunction == IRP_MN_SURPRISE_REMOVAL || stack->MinorFunction == IRP_MN_REMOVE_DEVICE) {
        KIRQL irql;
        KeAcquireSpinLock(&pad->lock, &irql);
        PIRP read = TakePendingRead(pad);
        KeReleaseSpinLock(&pad->lock, irql);
        if (read)
            Complete(read, STATUS_DEVICE_NOT_CONNECTED);
    }
    irp->IoStatus.Status = STATUS_SUCCESS;
    IoSkipCurrentIrpStackLocation(irp);
    return IoCallDriver(ext->NextDeviceObject, irp);
}

static NTSTATUS NTAPI Power(PDEVICE_OBJECT device, PIRP irp)
{
    HIDCLASS_EXTENSION* ext = device->DeviceExtension;
    PoStartNextPowerIrp(irp);
    IoSkipCurrentIrpStackLocation(irp);
    return PoCallDriver(ext->NextDeviceObject, irp);
}

static NTSTATUS Read(PAD* pad, PIRP irp)
{
    KIRQL irql;
    KeAcquireSpinLock(&pad->lock, &irql);
    if (pad->count) {
        const REPORT report = pad->queue[pad->first];
        pad->first = (pad->first + 1) % kQueued;
        --pad->count;
        KeReleaseSpinLock(&pad->lock, irql);
        return CompleteWith(irp, report.bytes, report.size);
    }
    IoMarkIrpPending(irp);
    IoSetCancelRoutine(irp, CancelRead);
    if (irp->Cancel && IoSetCancelRoutine(irp, NULL)) {
        KeReleaseSpinLock(&pad->lock, irql);
        Complete(irp, STATUS_CANCELLED);
        return STATUS_PENDING;
    }
    pad->pendingRead = irp;
    KeReleaseSpinLock(&pad->lock, irql);
    return STATUS_PENDING;
}

// The fed report goes to the waiting read, or else joins the queue (the oldest goes when it is
// full). The class driver passes a numbered report with its number first.
static NTSTATUS Feed(PAD* pad, PIRP irp)
{
    const XFER_PACKET* packet = irp->UserBuffer;
    const ULONG skipped = packet && packet->reportId ? 1 : 0;
    if (!packet || packet->reportBufferLen <= skipped || packet->reportBufferLen - skipped > kMaxReport)
        return Complete(irp, STATUS_INVALID_PARAMETER);
    REPORT report;
    report.size = packet->reportBufferLen - skipped;
    RtlCopyMemory(report.bytes, packet->reportBuffer + skipped, report.size);
    KIRQL irql;
    KeAcquireSpinLock(&pad->lock, &irql);
    PIRP read = TakePendingRead(pad);
    if (!read) {
        if (pad->count == kQueued) {
            pad->first = (pad->first + 1) % kQueued;
            --pad->count;
        }
        pad->queue[(pad->first + pad->count) % kQueued] = report;
        ++pad->count;
    }
    KeReleaseSpinLock(&pad->lock, irql);
    if (read)
        CompleteWith(read, report.bytes, report.size);
    irp->IoStatus.Information = packet->reportBufferLen;
    return Complete(irp, STATUS_SUCCESS);
}

static NTSTATUS String(PIRP irp)
{
    // A pad needs its serial number at least: Wine 10 drops a device that gives none. Every
    // string number but the manufacturer's and the product's gets the serial number.
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    const ULONG id = (ULONG)(ULONG_PTR)stack->Parameters.DeviceIoControl.Type3InputBuffer & 0xFFFF;
    static const WCHAR manufacturer[] = L"Korvane tests", product[] = L"Korvane test pad", serial[] = L"0001";
    if (id == 14)
        return CompleteWith(irp, manufacturer, sizeof(manufacturer));
    if (id == 15)
        return CompleteWith(irp, product, sizeof(product));
    return CompleteWith(irp, serial, sizeof(serial));
}

static NTSTATUS NTAPI Ioctl(PDEVICE_OBJECT device, PIRP irp)
{
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    switch (stack->Parameters.DeviceIoControl.IoControlCode) {
    case IOCTL_GET_DEVICE_DESCRIPTOR: {
        const HID_DESC desc = {sizeof(HID_DESC), 0x21, 0x0101, 0, 1, 0x22, (USHORT)PadOf(device)->descriptorSize};
        return CompleteWith(irp, &desc, sizeof(desc));
    }
    case IOCTL_GET_REPORT_DESCRIPTOR:
        return CompleteWith(irp, PadOf(device)->descriptor, PadOf(device)->descriptorSize);
    case IOCTL_GET_DEVICE_ATTRIBUTES: {
        const HID_ATTRIBUTES attributes = {
            sizeof(HID_ATTRIBUTES), PadOf(device)->vendor, PadOf(device)->product, 0x0100, {0}};
        return CompleteWith(irp, &attributes, sizeof(attributes));
    }
    case IOCTL_READ_REPORT:
        return Read(PadOf(device), irp);
    case IOCTL_WRITE_REPORT:
    case IOCTL_SET_OUTPUT_REPORT:
        return Feed(PadOf(device), irp);
    case IOCTL_GET_STRING:
        return String(irp);
    default:
        return Complete(irp, STATUS_NOT_SUPPORTED);
    }
}

// The class driver makes the device; the minidriver has nothing of its own to add.
static NTSTATUS NTAPI AddDevice(PDRIVER_OBJECT driver, PDEVICE_OBJECT fdo)
{
    (void)driver;
    (void)fdo;
    return STATUS_SUCCESS;
}

static void NTAPI Unload(PDRIVER_OBJECT driver)
{
    (void)driver;
}

NTSTATUS NTAPI DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING path)
{
    driver->MajorFunction[IRP_MJ_PNP] = Pnp;
    driver->MajorFunction[IRP_MJ_POWER] = Power;
    driver->MajorFunction[IRP_MJ_INTERNAL_DEVICE_CONTROL] = Ioctl;
    driver->DriverExtension->AddDevice = AddDevice;
    driver->DriverUnload = Unload;
    MINIDRIVER_REGISTRATION registration = {1, driver, path, sizeof(PAD), FALSE, {0}};
    return HidRegisterMinidriver(&registration);
}
