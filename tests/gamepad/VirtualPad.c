// The tests' virtual game pad: a HID minidriver for a root-enumerated device, which the system's
// HID class driver carries to programs as a real pad. A test feeds it through the device's
// output report 2 (HidD_SetOutputReport), whose five bytes become the pad's next input report 1:
// 16 buttons, a hat switch (the D-pad, 8 at rest) and the left stick's X and Y.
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

static const UCHAR kReportDescriptor[] = {
    0x05, 0x01, 0x09, 0x05, 0xA1, 0x01, // generic desktop, game pad, application
    0x85, 0x01,                         // report 1: input
    0x05, 0x09, 0x19, 0x01, 0x29, 0x10, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x10, 0x81, 0x02, // 16 buttons
    0x05, 0x01, 0x09, 0x39, 0x15, 0x00, 0x25, 0x07, 0x35, 0x00, 0x46, 0x3B, 0x01, 0x65, 0x14,
    0x75, 0x04, 0x95, 0x01, 0x81, 0x42, // hat switch, with a null state
    0x75, 0x04, 0x95, 0x01, 0x81, 0x01, // padding
    0x09, 0x30, 0x09, 0x31, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02, // X, Y
    0x85, 0x02,                         // report 2: output, what the test feeds
    0x06, 0x00, 0xFF, 0x09, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x05, 0x91, 0x02,
    0xC0};

enum { kReportSize = 6, kQueued = 64 };

// The reports fed and not yet read, oldest first, and the class driver's read waiting for one.
typedef struct {
    KSPIN_LOCK lock;
    PIRP pendingRead;
    UCHAR queue[kQueued][kReportSize];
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
        UCHAR report[kReportSize];
        RtlCopyMemory(report, pad->queue[pad->first], kReportSize);
        pad->first = (pad->first + 1) % kQueued;
        --pad->count;
        KeReleaseSpinLock(&pad->lock, irql);
        return CompleteWith(irp, report, kReportSize);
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

// The fed report goes to the waiting read, or else joins the queue (the oldest goes when it is full).
static NTSTATUS Feed(PAD* pad, PIRP irp)
{
    const XFER_PACKET* packet = irp->UserBuffer;
    if (!packet || packet->reportBufferLen < kReportSize || packet->reportBuffer[0] != 2)
        return Complete(irp, STATUS_INVALID_PARAMETER);
    UCHAR report[kReportSize] = {1};
    RtlCopyMemory(report + 1, packet->reportBuffer + 1, kReportSize - 1);
    KIRQL irql;
    KeAcquireSpinLock(&pad->lock, &irql);
    PIRP read = TakePendingRead(pad);
    if (!read) {
        if (pad->count == kQueued) {
            pad->first = (pad->first + 1) % kQueued;
            --pad->count;
        }
        RtlCopyMemory(pad->queue[(pad->first + pad->count) % kQueued], report, kReportSize);
        ++pad->count;
    }
    KeReleaseSpinLock(&pad->lock, irql);
    if (read)
        CompleteWith(read, report, kReportSize);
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
        const HID_DESC desc = {sizeof(HID_DESC), 0x21, 0x0101, 0, 1, 0x22, sizeof(kReportDescriptor)};
        return CompleteWith(irp, &desc, sizeof(desc));
    }
    case IOCTL_GET_REPORT_DESCRIPTOR: return CompleteWith(irp, kReportDescriptor, sizeof(kReportDescriptor));
    case IOCTL_GET_DEVICE_ATTRIBUTES: {
        const HID_ATTRIBUTES attributes = {sizeof(HID_ATTRIBUTES), 0x1209, 0x4B50, 0x0100, {0}};
        return CompleteWith(irp, &attributes, sizeof(attributes));
    }
    case IOCTL_READ_REPORT: return Read(PadOf(device), irp);
    case IOCTL_WRITE_REPORT:
    case IOCTL_SET_OUTPUT_REPORT: return Feed(PadOf(device), irp);
    case IOCTL_GET_STRING: return String(irp);
    default: return Complete(irp, STATUS_NOT_SUPPORTED);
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
